#pragma once

#include <vector>

namespace zanvo {

class CSwf;
class CSwfFont;
class CSymbolObj;
class CTextObj;

// Writes ahead the fonts that the texts of the scene share among themselves or with the whole movie.
void WriteSharedFonts(CSwf& swf, CSymbolObj& scene);

// The font in the movie for each of the text's runs: a shared one, or the text's own. What is missing is written.
std::vector<CSwfFont*> DefineFontsForText(CSwf& swf, const CTextObj& text);

// How many of the fonts that the texts of the movie share are written so far.
int GetWrittenFontCount(CSwf& swf);

} // namespace zanvo
