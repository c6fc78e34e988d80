/*
 * Chooses the locale in a coroutine started by Start, and answers text queries through events that
 * are attached while the component is enabled. The coroutine waits for the library, reads the
 * device language, swaps the label fonts if it is Japanese and then selects the locale. Both
 * queries end in LookUp and so read the same table.
 */
#include "foundation/LocalizationManager.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/text/Font.h"
#include "platform/text/LocalizationSettings.h"
#include "platform/ui/Label.h"

using Ostrel::Platform::Font;
using Ostrel::Platform::Input;
using Ostrel::Platform::Key;
using Ostrel::Platform::Label;
using Ostrel::Platform::Locale;
using Ostrel::Platform::LocalizationSettings;
using Ostrel::Platform::Log;
using Ostrel::Platform::Ref;
using Ostrel::Platform::Routine;
using Ostrel::Platform::SystemLanguage;
using Ostrel::Platform::SystemLocale;

namespace {

void SetFonts(const std::vector<Ref<Label>>& labels, const std::shared_ptr<Font>& font) {
    for (const Ref<Label>& label : labels) {
        if (label) label->setFont(font);
    }
}

} // namespace

// ---- Device ------------------------------------------------------------------------

void LocalizationManager::setSystemLanguage(std::function<SystemLanguage()> systemLanguage) {
    // ChooseLocale reads this once, after its wait, so a later change has no effect on the
    // language already chosen. An empty function falls back to SystemLocale::Language.
    systemLanguage_ = std::move(systemLanguage);
}

// ---- Lifecycle ---------------------------------------------------------------------

void LocalizationManager::OnEnable() {
    OnGetTitleText.attach(this, &LocalizationManager::GetTitleText);
    OnGetDescriptionText.attach(this, &LocalizationManager::GetDescriptionText);
}

// Mirrors OnEnable: a query attached there needs its detach here, or the event would go on calling
// a disabled component.
void LocalizationManager::OnDisable() {
    OnGetTitleText.detach(this, &LocalizationManager::GetTitleText);
    OnGetDescriptionText.detach(this, &LocalizationManager::GetDescriptionText);
}

void LocalizationManager::Start() { StartCoroutine(ChooseLocale()); }

void LocalizationManager::Update() {
    // Swaps the fonts alone; the selected locale stays as it is.
    if (developerKeys && Input::GetKeyDown(Key::U)) ChangeFontToJapanese();
}

// ---- Locale choice -------------------------------------------------------------------

std::string_view LocalizationManager::LocaleCodeOf(SystemLanguage language) {
    // The views point at string literals, so callers may keep them. English has no case of its own
    // and comes out of the default.
    switch (language) {
    case SystemLanguage::French: return "fr";
    case SystemLanguage::German: return "de";
    case SystemLanguage::Italian: return "it";
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Polish: return "pl";
    case SystemLanguage::Portuguese: return "pt";
    case SystemLanguage::Spanish: return "es";
    case SystemLanguage::Turkish: return "tr";
    default: return "en";
    }
}

Routine LocalizationManager::ChooseLocale() {
    // Suspends here until the library is ready, because the locale list is read below.
    co_await LocalizationSettings::InitializationOperation();

    const SystemLanguage language = systemLanguage_ ? systemLanguage_() : SystemLocale::Language();
    if (language == SystemLanguage::Japanese) ChangeFontToJapanese();

    const Locale* locale = LocalizationSettings::AvailableLocales().GetLocale(LocaleCodeOf(language));
    // Polish asks for "pl"; if the list has no such locale, the coroutine ends here without
    // touching the selection.
    if (!locale) {
        Log::Warning("Selected locale is not available.");
        co_return;
    }
    LocalizationSettings::SetSelectedLocale(locale);
    Log::Info("Selected Locale: " + locale->name);
}

// Pairs each label group with its own font. Running it twice sets the same fonts again, so the key
// and the locale choice can both call it.
void LocalizationManager::ChangeFontToJapanese() {
    Log::Warning("Change Font To Japanese");
    SetFonts(defaultFonts, katakanaDefaultFont);
    SetFonts(playFonts, katakanaPlayFont);
    SetFonts(headerFonts, katakanaHeaderFont);
    SetFonts(headerBackFonts, katakanaHeaderBackFont);
    SetFonts(stableRewardFonts, katakanaStableRewardFont);
}

// ---- Text queries ----------------------------------------------------------------------

std::string LocalizationManager::GetTitleText(std::string titleKey) { return LookUp(titleKey); }

// Titles and descriptions differ just by key, so a key must be unique across both kinds.
std::string LocalizationManager::GetDescriptionText(std::string descriptionKey) { return LookUp(descriptionKey); }

// The library answers at once, so the query returns the finished text in
// the same frame.
std::string LocalizationManager::LookUp(std::string_view key) const {
    return LocalizationSettings::GetLocalizedString(tableName, key);
}
