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

// The movie's shared font for each of the text's runs, made or given the run's glyphs where needed. Without `create`
// nothing is made or added: a run that no font serves as it stands gets null.
std::vector<CSwfFont*> FindOrCreateFontsForText(CSwf& swf, const CTextObj& text, bool create);

// How many of the fonts that the texts of the movie share are written so far.
int GetWrittenFontCount(CSwf& swf);

} // namespace zanvo
