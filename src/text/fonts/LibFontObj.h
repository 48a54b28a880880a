/*
 * Declares a library item around one font style, which callers read and replace as a whole.
 */
#pragma once

#include "model/library/ContentObj.h"
#include "text/fonts/FontStyle.h"

namespace zanvo {

// A named font style in the library.
class CLibFontObj : public CContentObj {
public:
    using CContentObj::CContentObj;

    CSmartHandle<CFontStyleCore> GetFontStyle() const { return m_style; }
    void SetFontStyle(CSmartHandle<CFontStyleCore> style) { m_style = std::move(style); }

    LibraryKind GetLibraryKind() const override { return LibraryKind::Font; }
    int GetTreeIconId() const override;
    bool IsEqual(const CZanvoObj& other) const override;
    void Serialize(CArchive& ar) override;

private:
    // May be null; Serialize then writes only the flag, and IsEqual matches only another null.
    CSmartHandle<CFontStyleCore> m_style;
};

} // namespace zanvo
