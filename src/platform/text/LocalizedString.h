#pragma once
// LocalizedString: a reference to a string table entry, with its format
// arguments, that hands its text to whoever listens each time the text may
// have changed.
//
// A listener (AddStringChanged) gets the current text at once, again
// whenever the selected locale changes, whenever the reference or the
// arguments are set, and on RefreshString. The listeners are called in the
// order added; one may remove itself while being called.
//
// Copying takes the reference and the arguments but not the listeners (they
// belong to the original's owner), so an object template's binding copies
// as a binding without listeners. While it has listeners the string is
// attached to LocalizationSettings::SelectedLocaleChanged; it detaches when
// the last one goes and when it is destroyed.

#include "platform/text/StringFormat.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ostrel::Platform {

struct Locale;

class LocalizedString {
public:
    using Handler = std::function<void(const std::string&)>;

    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry);
    LocalizedString(const LocalizedString& other);
    LocalizedString& operator=(const LocalizedString& other);
    ~LocalizedString();

    // ---- Reference -------------------------------------------------------------
    const std::string& tableReference() const { return table_; }
    const std::string& entryReference() const { return entry_; }
    void SetReference(std::string table, std::string entry);
    bool isEmpty() const { return table_.empty() || entry_.empty(); }

    // ---- Arguments ---------------------------------------------------------------
    const std::vector<std::string>& arguments() const { return arguments_; }
    void setArguments(std::vector<std::string> arguments);
    template <class... A>
    void SetArguments(const A&... arguments) {
        setArguments({StringFormat::ToText(arguments)...});
    }

    // ---- Text --------------------------------------------------------------------
    // The text now (empty while the reference is empty).
    std::string GetLocalizedString() const;

    std::uint64_t AddStringChanged(Handler handler);
    void RemoveStringChanged(std::uint64_t id);
    void ClearStringChanged();
    bool hasStringChanged() const { return !handlers_.empty(); }
    // Hands the current text to every listener.
    void RefreshString();

private:
    struct Listener {
        std::uint64_t id;
        Handler handler;
    };
    void onLocaleChanged(const Locale& locale);
    void subscribe();
    void unsubscribe();

    std::string table_;
    std::string entry_;
    std::vector<std::string> arguments_;
    std::vector<Listener> handlers_;
    std::uint64_t nextId_ = 1;
    bool subscribed_ = false;
};

} // namespace Ostrel::Platform
