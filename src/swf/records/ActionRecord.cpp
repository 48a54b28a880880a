/*
 * Reads action records from SWF data and tells which of them the import can convert. A list reads
 * record after record until End, and CountConvertible tests each stored code against a table of
 * ranges.
 */
#include "swf/records/ActionRecord.h"

#include "platform/Archive.h"
#include "swf/reader/SwfArchive.h"

namespace zanvo {

namespace {

using enum ActionCode;

struct CodeRange {
    ActionCode first;
    ActionCode last = first;
};

// Both ends are included and compared by the order of ActionCode, so a code added inside a range
// becomes convertible too. A single entry such as Modulo covers just itself.
constexpr CodeRange kConvertible[] = {
    {NextFrame, Stop},
    {StopSounds, StringEquals},
    {Pop, ToInteger},
    {GetVariable, SetVariable},
    {StringAdd, SetProperty},
    {StartDrag, StringLess},
    {Modulo},
    {Add2, ToString},
    {GetMember, Decrement},
    {Greater, StringGreater},
    {GotoFrame},
    {GetURL},
    {ConstantPool},
    {WaitForFrame},
    {GoToLabel, WaitForFrame2},
    {Push},
    {GotoFrame2},
    {FrameLabel},
};

} // namespace

CActionRecord CActionRecord::ForFrameLabel(const QString& label, std::uint8_t namedAnchor)
{
    // The extra unit is the terminator: "ab" gives six bytes, and seven with the flag.
    QByteArray payload(reinterpret_cast<const char*>(label.utf16()), (label.size() + 1) * 2);
    return {FrameLabel, payload.append(static_cast<char>(namedAnchor))};
}

bool CActionRecord::ReadSwf(CSwfArchive& archive)
{
    std::uint16_t length = 0;
    // CActionRecords reuses one record for all actions, so an action without payload would
    // otherwise keep the previous one's.
    payload.clear();
    return archive.ReadBytes(&code, 1) &&
           (!HasPayload(code) || (archive.ReadWords(&length) && archive.ReadBytes(payload, length)));
}

bool CActionRecord::IsConvertible() const
{
    return std::ranges::any_of(kConvertible,
                               [this](CodeRange range) { return code >= range.first && code <= range.last; });
}

bool CActionRecords::ReadSwf(CSwfArchive& archive)
{
    for (CActionRecord record; record.ReadSwf(archive);) {
        if (record.code == End)
            return true;
        append(record);
    }
    return false;
}

int CActionRecords::CountConvertible() const
{
    return static_cast<int>(std::ranges::count_if(*this, &CActionRecord::IsConvertible));
}

void CActionRecords::Serialize(CArchive& ar)
{
    ar.Array(*this, [&](CActionRecord& record) {
        ar.Byte(record.code);
        ar.ByteArray(record.payload);
    });
}

} // namespace zanvo
