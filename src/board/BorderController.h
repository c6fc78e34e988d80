#pragma once
// BorderController: puts a tile's edge pieces back to their start when the
// tile is enabled: every edge shown, every corner hidden.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

class BorderController : public Ostrel::Platform::Component {
public:
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> childs;       // edge pieces
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::GameObject>> cornerChilds; // corner pieces

protected:
    void OnEnable() override;
};
