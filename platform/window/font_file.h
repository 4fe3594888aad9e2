#pragma once
// Checks of a font file's structure before stb_truetype reads it. stb_truetype trusts the
// offsets it finds in a file: a damaged file (or one that is not ours) makes it read far
// outside the bytes. These checks cover every offset it follows when it opens a face and looks
// glyphs up: the collection header, the table directory, and the head, hhea, hmtx, maxp, cmap,
// loca and glyf tables (CFF outlines it reads with bounds checks of its own).
#include <cstddef>
#include <span>
#include <string>

namespace engine {

/// True when face `faceIndex` of `bytes` can be handed to stb_truetype; otherwise `why` says
/// what is wrong ("the cmap table runs past the end of the file").
bool validateFontFile(std::span<const unsigned char> bytes, int faceIndex, std::string& why);

} // namespace engine
