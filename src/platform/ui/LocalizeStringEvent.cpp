/*
 * Passes the text of a LocalizedString on to onUpdateString through one subscription, with
 * listener_ non-zero while it is held.
 */
#include "platform/ui/LocalizeStringEvent.h"

#include "platform/ui/Label.h"

namespace Ostrel::Platform {

// listener_ stays 0 in the copy: the other object's callback captures its own this, so the copy
// has to subscribe for itself in OnEnable.
LocalizeStringEvent::LocalizeStringEvent(const LocalizeStringEvent& other)
    : Component(other), onUpdateString(other.onUpdateString), string_(other.string_) {}

LocalizeStringEvent::~LocalizeStringEvent() {
    if (listener_) string_.RemoveStringChanged(listener_);
}

void LocalizeStringEvent::setStringReference(std::string table, std::string entry) {
    string_.SetReference(std::move(table), std::move(entry));
}

void LocalizeStringEvent::bindLabel(Label* label) {
    if (!label) return;
    onUpdateString.AddPersistentListener(label, &Label::setText);
    // Shows the current text in the new label alone, without invoking the other listeners again.
    if (listener_ && !string_.isEmpty()) label->setText(string_.GetLocalizedString());
}

void LocalizeStringEvent::RefreshString() { string_.RefreshString(); }

void LocalizeStringEvent::OnEnable() {
    if (listener_) return;
    listener_ = string_.AddStringChanged([this](const std::string& text) { onUpdateString.Invoke(text); });
}

void LocalizeStringEvent::OnDisable() {
    if (!listener_) return;
    string_.RemoveStringChanged(listener_);
    listener_ = 0;
}

} // namespace Ostrel::Platform
