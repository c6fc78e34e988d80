#pragma once
// LayoutSource: a component that tells layout groups and size fitters how
// big its element would like to be, per axis (0 horizontal, 1 vertical):
// Label (its text), Image (its sprite), the layout groups (their children)
// and LayoutElement (values set by hand).
//
// A negative value means "no say": LayoutUtility then asks the next source,
// or uses the default (0 for min and preferred, 0 for flexible). Among
// several sources on one object the highest priority with a say wins, and
// among equal priorities the largest value. Heights are asked after the
// widths of the same pass have been set, so a wrapped label answers the
// height it needs at its width.

namespace Ostrel::Platform {

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual float minSize(int axis) const { (void)axis; return -1.0f; }
    virtual float preferredSize(int axis) const { (void)axis; return -1.0f; }
    virtual float flexibleSize(int axis) const { (void)axis; return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

} // namespace Ostrel::Platform
