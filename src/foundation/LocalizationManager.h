#pragma once
// LocalizationManager: picks the game's language once the string tables are
// ready, gives Japanese players Japanese typefaces, and turns string keys
// into localised text for the panels that build their texts at run time
// (booster and joker offers, the level difficulty label).
//
// The language follows the device's system language. Languages we have no
// table for keep whatever locale the localisation library started with.
// The Japanese font swap happens before the "ja" table is looked up, so a
// Japanese device gets the fonts even without that table; there is no swap
// back.

#include "events/LocalizationManagerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/device/SystemLocale.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Platform {
class Font;
class Label;
} // namespace Ostrel::Platform

class LocalizationManager : public Ostrel::Platform::Component, public LocalizationManagerEvents {
public:
    // ---- Fields (scene editor) ------------------------------------------------------
    // The string table both queries read; the panels' keys live in "Items".
    std::string tableName = "Items";

    // The Japanese typeface of each label group.
    std::shared_ptr<Ostrel::Platform::Font> katakanaDefaultFont;
    std::shared_ptr<Ostrel::Platform::Font> katakanaPlayFont;
    std::shared_ptr<Ostrel::Platform::Font> katakanaHeaderFont;
    std::shared_ptr<Ostrel::Platform::Font> katakanaHeaderBackFont;
    std::shared_ptr<Ostrel::Platform::Font> katakanaStableRewardFont;

    // The label groups, in the order of the fonts above. Labels destroyed
    // since they were assigned are skipped.
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Label>> defaultFonts;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Label>> playFonts;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Label>> headerFonts;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Label>> headerBackFonts;
    std::vector<Ostrel::Platform::Ref<Ostrel::Platform::Label>> stableRewardFonts;

    // The developer key "U" (Japanese fonts on any device) is read only in
    // development builds; release builds start with it off.
#ifdef NDEBUG
    static constexpr bool developmentBuild = false;
#else
    static constexpr bool developmentBuild = true;
#endif
    bool developerKeys = developmentBuild;

    // ---- Device ----------------------------------------------------------------------
    // Where the system language comes from: SystemLocale::Language unless
    // set (tests put a device language here).
    void setSystemLanguage(std::function<Ostrel::Platform::SystemLanguage()> systemLanguage);

    // ---- Operations ------------------------------------------------------------------
    // The locale code the game wants for a system language ("en" for any
    // language without its own row).
    static std::string_view LocaleCodeOf(Ostrel::Platform::SystemLanguage language);

    void ChangeFontToJapanese();
    std::string GetTitleText(std::string titleKey);
    std::string GetDescriptionText(std::string descriptionKey);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // Waits for the localisation library across frames, then selects the
    // system language's locale.
    Ostrel::Platform::Routine ChooseLocale();
    std::string LookUp(std::string_view key) const;

    std::function<Ostrel::Platform::SystemLanguage()> systemLanguage_;
};
