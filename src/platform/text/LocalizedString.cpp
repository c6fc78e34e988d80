/*
 * Ties a table entry to a list of listeners and pushes its text to them. A new reference, new
 * arguments and a locale change all end in RefreshString, which fetches the text once and calls
 * the listeners in turn. subscribed_ records whether this object is attached to the locale event,
 * which it is only while it has listeners.
 */
#include "platform/text/LocalizedString.h"

#include "platform/text/LocalizationSettings.h"

#include <algorithm>

namespace Ostrel::Platform {

LocalizedString::LocalizedString(std::string table, std::string entry)
    : table_(std::move(table)), entry_(std::move(entry)) {}

// subscribed_ must start false here: the event knows the original's address, not the copy's, so a
// copied true would keep the copy from ever attaching.
LocalizedString::LocalizedString(const LocalizedString& other)
    : table_(other.table_), entry_(other.entry_), arguments_(other.arguments_) {}

// The target keeps its own listeners and tells them the new text; assigning an object to itself
// tells nobody.
LocalizedString& LocalizedString::operator=(const LocalizedString& other) {
    if (this != &other) {
        table_ = other.table_;
        entry_ = other.entry_;
        arguments_ = other.arguments_;
        RefreshString();
    }
    return *this;
}

// The event was given this object's address, so it must be detached before the object goes.
LocalizedString::~LocalizedString() { unsubscribe(); }

void LocalizedString::SetReference(std::string table, std::string entry) {
    table_ = std::move(table);
    entry_ = std::move(entry);
    RefreshString();
}

void LocalizedString::setArguments(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    RefreshString();
}

std::string LocalizedString::GetLocalizedString() const {
    if (isEmpty()) return {};
    return LocalizationSettings::GetLocalizedString(table_, entry_, arguments_);
}

std::uint64_t LocalizedString::AddStringChanged(Handler handler) {
    const std::uint64_t id = nextId_++;
    handlers_.push_back({id, std::move(handler)});
    subscribe();
    if (!isEmpty()) {
        // Only the new listener hears the current text.
        Handler copy = handlers_.back().handler;
        // The call goes through a copy because the handler may add or remove listeners, which can
        // move or destroy the stored one.
        copy(GetLocalizedString());
    }
    return id;
}

void LocalizedString::RemoveStringChanged(std::uint64_t id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [id](const Listener& l) { return l.id == id; }),
                    handlers_.end());
    if (handlers_.empty()) unsubscribe();
}

void LocalizedString::ClearStringChanged() {
    handlers_.clear();
    unsubscribe();
}

void LocalizedString::RefreshString() {
    // Setting an empty reference therefore sends nothing: listeners keep the last text they were
    // given.
    if (handlers_.empty() || isEmpty()) return;
    const std::string text = GetLocalizedString();
    // A listener may add or remove listeners: walk a copy of the ids.
    std::vector<std::uint64_t> ids;
    for (const auto& l : handlers_) ids.push_back(l.id);
    for (std::uint64_t id : ids) {
        // Each id is looked up again, so a listener removed earlier in this round is not called.
        // One added during the round is not in ids; AddStringChanged has already given it the
        // text.
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == handlers_.end()) continue;
        Handler handler = it->handler;
        handler(text);
    }
}

void LocalizedString::onLocaleChanged(const Locale&) { RefreshString(); }

void LocalizedString::subscribe() {
    if (subscribed_) return;
    LocalizationSettings::SelectedLocaleChanged.attach(this, &LocalizedString::onLocaleChanged);
    subscribed_ = true;
}

void LocalizedString::unsubscribe() {
    if (!subscribed_) return;
    LocalizationSettings::SelectedLocaleChanged.detachAll(this);
    subscribed_ = false;
}

} // namespace Ostrel::Platform
