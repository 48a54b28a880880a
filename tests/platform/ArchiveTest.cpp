/*
 * Pins the archive's byte format and its behaviour on bad input, along with the compression,
 * object id and password code beside it. Small serializable classes are written to memory and
 * compared with hex bytes or read back, and one stored tree feeds the round trip, truncation and
 * damage tests. Classes and objects take their indexes from one running count that starts at 1,
 * with 0 for null, so the tags in the hex depend on the order of writing.
 */
#include "platform/Archive.h"

#include "platform/CodePage.h"
#include "platform/Compression.h"
#include "platform/ObjectId.h"
#include "platform/Password.h"
#include "support/TestSupport.h"

#include <zlib.h>

namespace zanvo {
namespace {

using Cause = CArchiveException::Cause;

struct CAsset : CObject {
    int value = 0;
    void Serialize(CArchive& ar) override { ar.Byte(value); }
};
ZANVO_SERIAL_CLASS(CAsset, 3);

struct CNode : CObject {
    QString name;
    QString script;
    std::shared_ptr<CAsset> asset;
    std::vector<std::unique_ptr<CNode>> children;

    // The order of these calls is the stored layout, and the same calls load and store. The
    // hand-written body in the nesting test follows it, so the two must change together.
    void Serialize(CArchive& ar) override
    {
        ar.Version(2);
        ar.String(name);
        ar.TextBlock(script);
        ar.Object(asset);
        ar.Array(children, [&ar](auto& child) { ar.Object(child); });
    }
};
ZANVO_SERIAL_CLASS(CNode, 2);

// Inherits from a registered class without being registered, so writing one has to throw and not
// pass it off as a CAsset.
struct CUnregistered : CAsset {};

// New-class tag ffff, class version 3, name length 6, the name, then the single body byte 7. The
// class takes index 1 and the object index 2, which the tags appended in later tests refer to.
const QByteArray kAssetRecord = Hex("ffff 0300 0600") + "CAsset" + Hex("07");

// Returns the cause of the archive error, or nothing if the action succeeds. Other exceptions pass
// through, and the damaged-byte test depends on that.
template <class Action>
std::optional<Cause> Failure(const QByteArray& bytes, Action action)
{
    CArchive ar(bytes);
    try {
        action(ar);
    } catch (const CArchiveException& error) {
        return error.GetCause();
    }
    return std::nullopt;
}

// Both children hold the root's asset, so its body is stored once and the children store
// references to it.
QByteArray StoredTree()
{
    CNode root;
    root.script = QString("trace(1);").repeated(20);
    root.asset = std::make_shared<CAsset>();
    for (const char* name : {"left", "右"}) {
        root.children.push_back(std::make_unique<CNode>());
        root.children.back()->name = name;
        root.children.back()->asset = root.asset;
    }
    CArchive ar;
    ar.WriteObject(&root);
    return ar.Data();
}

TEST(Archive, NumbersAreLittleEndianAndUnpadded)
{
    enum class Mode { Third = 3 } mode = Mode::Third;
    bool flag = true;
    int negative = -2;
    double one = 1;
    CArchive out;
    out.Byte(mode);
    out.Dword(flag);
    out.Short(negative);
    out.Double(one);
    // 0xFFFE is the largest count that fits in two bytes. The word ffff announces a four-byte
    // count, so 0xFFFF itself is stored as ffff ffff0000.
    out.WriteCount(0xFFFE);
    out.WriteCount(0xFFFF);
    EXPECT_EQ(out.Data(), Hex("03 01000000 feff 000000000000f03f feff ffff ffff0000"));

    // The dword is 256, whose low byte is zero, so the bool must come from all four bytes. The
    // short must be sign-extended to give -2.
    CArchive in(Hex("00010000 feff"));
    flag = false;
    negative = 0;
    in.Dword(flag);
    in.Short(negative);
    EXPECT_TRUE(flag);
    EXPECT_EQ(negative, -2);
}

TEST(Archive, StringLengthsWidenAtTheirLimits)
{
    // Lengths count UTF-16 units. 254 fits in one byte, and ff leads to a two-byte length. 0xFFFE
    // already needs four bytes, because ff feff is the mark of a wide string.
    const std::pair<int, const char*> cases[] = {
        {0, "00"}, {254, "fe"}, {255, "ff ff00"}, {0xFFFD, "ff fdff"}, {0xFFFE, "ff ffff feff0000"}};
    for (const auto& [length, prefix] : cases) {
        const QString text(length, u'é');
        CArchive out;
        out << text;
        EXPECT_EQ(out.Data().chopped(length * 2), Hex("ff feff") + Hex(prefix));
        EXPECT_EQ(CArchive(out.Data()).ReadString(), text);
    }
}

TEST(Archive, ReadsNarrowStringsAndStopsAtNul)
{
    // In the third string the length is 3 but the text ends at the zero byte, giving "a", and all
    // three bytes are still consumed. The fourth widens its length step by step to eight bytes,
    // which hold 1.
    CArchive ar(Hex("00  02 80e9  03 610062  ff ffff ffffffff 0100000000000000 7a  02 d6d0"));
    for (const char* expected : {"", "€é", "a", "z"})
        EXPECT_EQ(ar.ReadString(), expected);
    // The code page is applied when a string is read, so changing it here affects only the string
    // still to come.
    kAnsiCodePage.Set(936);
    EXPECT_EQ(ar.ReadString(), "中");
}

TEST(Archive, CountsBeyondTheDataFailBeforeAllocating)
{
    // The count claims 0x7fffffff bytes with one left.
    EXPECT_EQ(Failure(Hex("ffff ffffff7f 00"), [](CArchive& ar) { ar.ReadByteArray(); }), Cause::EndOfFile);
    // Two items of at least 4 bytes need 8, and only 7 follow the count.
    EXPECT_EQ(Failure(Hex("0200 00000000000000"), [](CArchive& ar) { ar.ReadCount(4); }), Cause::EndOfFile);
    EXPECT_EQ(Failure(Hex("ff feff ff ffff ffffffff ffffffffffffffff"), [](CArchive& ar) { ar.ReadString(); }),
              Cause::BadData);
    // The stream really holds 8 bytes. One claimed size is far too large and the other, 6, is too
    // small, and both must be refused.
    const QByteArray stream = ZlibCompress(QByteArray(8, 'a'));
    for (const char* claimedSize : {"ffffffff", "06000000"}) {
        const QByteArray block = Hex("01") + Hex(claimedSize) + char(stream.size()) + '\0' + stream;
        EXPECT_EQ(Failure(block, [](CArchive& ar) { ar.ReadTextBlock(); }), Cause::BadData);
    }
}

TEST(Archive, TextBlocksCompressFromEightBytes)
{
    const auto block = [](QStringView text, bool mayCompress) {
        CArchive ar;
        ar.WriteTextBlock(text, mayCompress);
        EXPECT_EQ(CArchive(ar.Data()).ReadTextBlock(), text.toString());
        return ar.Data();
    };
    // The size includes the terminating zero: "ab" takes 3 units or 6 bytes and stays plain, while
    // "abc" takes 8 and is compressed if allowed.
    EXPECT_EQ(block(u"ab", true), Hex("00 0600 610062000000"));
    EXPECT_EQ(block(u"abc", true).first(5), Hex("01 08000000"));
    EXPECT_EQ(block(u"abc", false).first(3), Hex("00 0800"));
}

TEST(Archive, ClassesAndObjectsAreWrittenOnce)
{
    CAsset first, second;
    first.value = 7;
    CArchive ar;
    for (const CAsset* asset : {&first, &second, &first, static_cast<CAsset*>(nullptr)})
        ar.WriteObject(asset);
    // The second asset names its class by 0180, index 1 with the high bit set, and has body 00.
    // The repeated first asset is just its index 2, and null is 0000.
    EXPECT_EQ(ar.Data(), kAssetRecord + Hex("0180 00  0200  0000"));
}

TEST(Archive, ANewObjectAtADeadOnesAddressIsNotAReference)
{
    CArchive ar;
    std::optional<CAsset> asset;
    for (const int value : {7, 8}) {
        // Emplacing destroys the old asset and builds the next in the same storage, so the address
        // alone cannot tell whether an object was already written.
        asset.emplace().value = value;
        ar.WriteObject(&*asset);
    }
    EXPECT_EQ(ar.Data(), kAssetRecord + Hex("0180 08"));
}

TEST(Archive, TreeComesBackWithItsSharedAssets)
{
    const auto root = CArchive(StoredTree()).ReadObject<CNode>();
    EXPECT_EQ(root->script.size(), 180);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[1]->name, "右");
    EXPECT_EQ(root->children[1]->asset, root->asset);
    // The root and its two children hold the asset. The temporary archive is gone by now, so it
    // adds no count.
    EXPECT_EQ(root->asset.use_count(), 3);
}

TEST(Archive, ReferencesWidenPastFifteenBits)
{
    // The class takes index 1, so the last of the 0x7FFE assets has index 0x7FFF. That word is the
    // escape to a four-byte index, hence ff7f followed by ff7f0000.
    std::vector<CAsset> assets(0x7FFE);
    CArchive out;
    for (const CAsset& asset : assets)
        out.WriteObject(&asset);
    out.WriteObject(&assets.back());
    EXPECT_EQ(out.Data().last(6), Hex("ff7f ff7f0000"));

    CArchive in(out.Data());
    std::shared_ptr<CAsset> last;
    for (size_t i = 0; i < assets.size(); ++i)
        last = in.ReadSharedObject<CAsset>();
    EXPECT_EQ(in.ReadSharedObject<CAsset>(), last);
}

TEST(Archive, MappedObjectsCanBeReferredTo)
{
    CAsset asset;
    CArchive ar(Hex("0100"));
    // Mapping gives the asset index 1 without any bytes being read. The caller keeps ownership, so
    // the loaded result must not claim it.
    ar.MapObject(&asset);
    const LoadedObject<CAsset> loaded = ar.ReadObjectOrReference<CAsset>();
    EXPECT_EQ(loaded.object, &asset);
    EXPECT_FALSE(loaded.owned);
}

TEST(Archive, CutAtAnyByteIsAnArchiveError)
{
    ExpectEveryCutFails(StoredTree(), [](CArchive& ar) { ar.ReadObject(); });
}

TEST(Archive, AnyDamagedByteLoadsOrIsAnArchiveError)
{
    const QByteArray whole = StoredTree();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        for (const int value : {0x00, 0x01, 0x02, 0x04, 0x7F, 0x80, 0xFF}) {
            QByteArray damaged = whole;
            damaged[i] = char(value);
            // A changed byte may still give a loadable tree, so the result is not compared.
            // Failure absorbs archive errors, and anything else that is thrown fails the test.
            EXPECT_NO_THROW(Failure(damaged, [](CArchive& ar) { ar.ReadObject(); }));
        }
    }
}

TEST(Archive, RefusesBadRecords)
{
    const auto readTwo = [](CArchive& ar) {
        const auto first = ar.ReadObject<CAsset>();
        ar.ReadObject<CAsset>();
    };
    EXPECT_EQ(Failure(Hex("ffff 0100 0300") + "CNo", readTwo), Cause::BadClass);
    // The tree's root is a CNode, which is a known class but not the CAsset asked for.
    EXPECT_EQ(Failure(StoredTree(), readTwo), Cause::BadClass);
    // A second owner, a class for an object, an object for a class, an index from the future.
    for (const char* tag : {"0200", "0100", "0280", "0300"})
        EXPECT_EQ(Failure(kAssetRecord + Hex(tag), readTwo), Cause::BadIndex) << tag;
    // The first object is dropped as soon as it is read, so a later reference to index 2 must fail
    // and not hand out a dangling pointer.
    const auto referToDiscarded = [](CArchive& ar) {
        ar.ReadObject();
        ar.ReadObjectOrReference();
    };
    EXPECT_EQ(Failure(kAssetRecord + Hex("0200"), referToDiscarded), Cause::BadIndex);

    const CUnregistered stranger;
    EXPECT_THROW(CArchive().WriteObject(&stranger), CArchiveException);
}

TEST(Archive, OnlyTheClassRefusesANewerVersion)
{
    // The record gives class version 0x63, or 99, against the registered 3, and still loads.
    EXPECT_EQ(CArchive(Hex("ffff 6300 0600") + "CAsset" + Hex("07")).ReadObject<CAsset>()->value, 7);

    // Here the byte read by CNode's own version call is 3, above the 2 it knows, and the message
    // must name the file.
    CArchive ar(Hex("03"));
    ar.SetFilePath("new.zvo");
    EXPECT_THAT([&] { CNode().Serialize(ar); },
                testing::ThrowsMessage<CArchiveException>(testing::HasSubstr("new.zvo")));
}

TEST(Archive, EndlessNestingIsAnError)
{
    // Each body is version 2, an empty name and script, a null asset and a count of one child. The
    // 0180 after it opens that child as another CNode, so the depth limit has to stop the
    // recursion before the stack runs out.
    const QByteArray body = Hex("02 00 000000 0000 0100");
    const QByteArray bytes = Hex("ffff 0200 0500") + "CNode" + (body + Hex("0180")).repeated(100000);
    EXPECT_EQ(Failure(bytes, [](CArchive& ar) { ar.ReadObject(); }), Cause::TooDeep);
}

TEST(Compression, InflateIsBounded)
{
    const QByteArray data = QByteArray("0123456789").repeated(30000);
    const QByteArray stream = ZlibCompress(data);
    EXPECT_EQ(ZlibInflate(stream, data.size()), data);
    EXPECT_EQ(ZlibInflate(ZlibCompress({}), 0), QByteArray());

    const InflateResult tooLarge = ZlibInflatePartial(stream, data.size() - 1);
    EXPECT_EQ(tooLarge.status, InflateStatus::TooLarge);
    // Output up to the limit is still returned, one byte short of the whole.
    EXPECT_EQ(tooLarge.data.size(), data.size() - 1);
    const InflateResult cut = ZlibInflatePartial(stream.chopped(100), data.size());
    EXPECT_EQ(cut.status, InflateStatus::Truncated);
    EXPECT_TRUE(!cut.data.isEmpty() && data.startsWith(cut.data));
    EXPECT_EQ(ZlibInflatePartial("not a stream", 100).status, InflateStatus::Corrupt);
}

TEST(Compression, GzipInflateTakesOneWholeMember)
{
    const QByteArray data = QByteArray("0123456789").repeated(3000);
    const QByteArray zlib = ZlibCompress(data);
    // Dropping the 2-byte zlib header and 4-byte checksum leaves the raw deflate data, which
    // follows a 10-byte gzip header. The trailer is the CRC and the length, appended in host byte
    // order, which matches gzip on a little-endian machine.
    QByteArray gzip = Hex("1F8B 0800 00000000 0003") + zlib.sliced(2, zlib.size() - 6);
    const uint32_t check = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size())));
    for (const uint32_t word : {check, uint32_t(data.size())})
        gzip.append(reinterpret_cast<const char*>(&word), 4);

    EXPECT_EQ(GzipInflate(gzip, data.size()), data);
    // In turn: the length is missing, the wrapper is zlib and not gzip, and the trailer is zeroed.
    for (const QByteArray& broken : {gzip.chopped(4), zlib, gzip.first(gzip.size() - 8) + QByteArray(8, 0)})
        EXPECT_EQ(GzipInflate(broken, data.size()), std::nullopt);
    EXPECT_EQ(GzipInflate(gzip, data.size() - 1), std::nullopt);
}

TEST(ObjectId, EqualityAndStoredForms)
{
    UObjectId id, other;
    // Each default id is a new identity, while those built with true are equal to one another and
    // to null.
    EXPECT_NE(id, other);
    EXPECT_EQ(UObjectId(true), UObjectId(true));
    EXPECT_FALSE(id.IsEqual(nullptr));
    EXPECT_TRUE(UObjectId(true).IsEqual(nullptr));
    UObjectId copy(true);
    copy.Assign(id);
    EXPECT_TRUE(copy.IsEqual(&id));
    LoadInto(other, Stored(id));
    EXPECT_EQ(id, other);

    // A record that starts with 1 leaves the serial as it was but takes over the closing dword,
    // after which the ids differ.
    LoadInto(other, Hex("01000000 00000000 aaaaaaaa bbbbbbbbbbbbbbbb 05000000"));
    EXPECT_EQ(other.Serial(), id.Serial());
    EXPECT_EQ(Stored(other).last(4), Hex("05000000"));
    EXPECT_NE(id, other);
}

TEST(ObjectId, NewIdentitiesAvoidLoadedOnes)
{
    UObjectId loaded;
    CArchive ar;
    // The stored serial is one above a fresh id's, just where a plain counter would go next, so
    // loading must keep new ids off it.
    ar << 2 << 0 << uint64_t(loaded.Serial() + 1) << 0;
    LoadInto(loaded, ar.Data());
    EXPECT_NE(UObjectId(), loaded);
}

TEST(Password, DigestAndStoredForms)
{
    CArchive out;
    WritePassword(out, CPassword("abc"));
    WritePassword(out, CPassword(""));
    // The first password is a 00 byte and a 20-byte digest; the empty one is the byte 01 alone.
    EXPECT_EQ(out.Data(), Hex("00 9f04f41a848514162050e3d68c1a7abb441dc2b5 01"));

    CArchive in(out.Data());
    CPassword password;
    ReadPassword(in, password);
    EXPECT_TRUE(CheckPassword(password, "abc"));
    EXPECT_FALSE(CheckPassword(password, "ABC") || CheckPassword(password, ""));
    ReadPassword(in, password);
    EXPECT_TRUE(password.IsEmpty());
    // Nothing is protected, so any text opens it.
    EXPECT_TRUE(CheckPassword(password, "") && CheckPassword(password, "abc"));
    // A comma and an underscore count as the same character.
    EXPECT_EQ(CPassword("a,b"), CPassword("a_b"));
}

} // namespace
} // namespace zanvo
