#pragma once
// Fonts: where the game's typeface lives: the system's DejaVu Sans family
// (Debian's fonts-dejavu-core).
//
// Path() looks in the usual font folders (/usr/share/fonts/truetype/dejavu
// and the like, $XDG_DATA_HOME/fonts) and then asks fontconfig (fc-match);
// it answers an empty path when the font is nowhere, which the text code
// reports as an error once.

#include <string>

namespace Ostrel::Platform {

class Fonts {
public:
    static std::string Path(bool bold = false);
};

} // namespace Ostrel::Platform
