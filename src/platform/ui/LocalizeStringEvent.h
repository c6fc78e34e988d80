#pragma once
// LocalizeStringEvent: binds an object's text to a string table entry: it
// hands the localised text (with its arguments) to its listeners when it is
// enabled, whenever the selected locale changes, when the reference or the
// arguments change, and on RefreshString.
//
//   auto* binding = levelText->GetComponent<LocalizeStringEvent>();
//   binding->stringReference().SetArguments(level + 1);   // listeners hear it at once
//   binding->onUpdateString.AddListener([label](const std::string& t) { label->setText(t); });
//   binding->RefreshString();
//
// bindLabel() makes a Label show every text as a persistent listener, so a
// template's label stays bound in its copies. While the component is
// disabled nothing is handed on; enabling it hands on the current text.

#include "platform/core/Component.h"
#include "platform/text/LocalizedString.h"
#include "platform/ui/UiEvent.h"

#include <cstdint>
#include <string>

namespace Ostrel::Platform {

class Label;

class LocalizeStringEvent : public Component {
public:
    // ---- Events ------------------------------------------------------------------
    UiEvent<const std::string&> onUpdateString;

    LocalizeStringEvent() = default;
    LocalizeStringEvent(const LocalizeStringEvent& other);
    ~LocalizeStringEvent() override;

    LocalizedString& stringReference() { return string_; }
    const LocalizedString& stringReference() const { return string_; }
    void setStringReference(std::string table, std::string entry);
    void bindLabel(Label* label);
    void RefreshString();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    LocalizedString string_;
    std::uint64_t listener_ = 0;
};

} // namespace Ostrel::Platform
