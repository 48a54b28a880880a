#pragma once

#include "swf/TagCode.h"

#include <QByteArrayView>
#include <QtEndian>

#include <optional>

namespace zanvo {

// A tag inside finished SWF bytes.
struct TagView {
    TagCode code = TagCode::End;
    QByteArrayView body;
    qsizetype size = 0; // with the header

    // The tag at the start of the bytes; nothing unless all of it is there.
    static std::optional<TagView> At(QByteArrayView bytes)
    {
        if (bytes.size() < 2)
            return std::nullopt;
        const auto word = qFromLittleEndian<std::uint16_t>(bytes.data());
        const bool isLong = (word & kLongTagLength) == kLongTagLength;
        const qsizetype headerSize = isLong ? 6 : 2;
        if (bytes.size() < headerSize)
            return std::nullopt;
        const qsizetype length = isLong ? qFromLittleEndian<std::uint32_t>(bytes.data() + 2) : word & kLongTagLength;
        if (length > bytes.size() - headerSize)
            return std::nullopt;
        return TagView{static_cast<TagCode>(word >> kTagCodeShift), bytes.sliced(headerSize, length),
                       headerSize + length};
    }

    // The first field of a definition; 0 when the body is too short.
    CharacterId GetCharacterId() const { return body.size() < 2 ? 0 : qFromLittleEndian<CharacterId>(body.data()); }
    QByteArrayView BodyFrom(qsizetype offset) const { return body.sliced(std::min(offset, body.size())); }
};

// Visits each tag, up to and including an End tag.
template <class Visit>
void ForEachTag(QByteArrayView bytes, Visit visit)
{
    while (const std::optional<TagView> tag = TagView::At(bytes)) {
        visit(*tag);
        if (tag->code == TagCode::End)
            break;
        bytes = bytes.sliced(tag->size);
    }
}

} // namespace zanvo
