#include "x.as"
#initclip
class_ = function() {}; class_.prototype.m = function() { return this; };
#endinitclip
xml = new XML("<a b='1'><c>text</c></a>"); delete xml; x = typeof xml; y = x instanceof Object;