/*
 * Checks that text objects and library fonts survive being written to an archive and read back,
 * and that text records of versions 1 to 40 still load with the right values. OldRecord builds the
 * bytes of a chosen version by hand, Load reads them into a new text, and the tests compare the
 * result with what that version should mean. The values in OldRecord and the expectations belong
 * together, so a change to one needs a change to the other. Further tests cover damaged records,
 * the caret, the renaming of old variables and the comparison of font styles.
 */
#include "text/TextFixture.h"
#include "text/fonts/LibFontObj.h"

namespace zanvo {

namespace {

using TextStorage = TextFixture;

// A dynamic text "a\rb" named "field", as the given version stored it.
struct OldText {
    int version = 40;
    // Must not be empty, because OldRecord uses the first length for the other run lists too. The
    // text has 3 characters, so the default run covers it exactly.
    std::vector<int> fontRuns = {3};
    // The type of each run from version 40 on, the type bytes of versions 37 to 39.
    int type = kSmoothPixelFont;
    // Written once after all the runs, so the pair applies to the whole text. The default 2, 0
    // loads as kSmoothPixelFont, like the default of type.
    std::pair<char, char> typeBytes = {2, 0};
    int size = 14;
    // Of versions before 37.
    std::optional<int> alignment;
};

// Writes the base record, the version byte and then the fields in file order. No marker separates
// the fields, so the order and width of each value matter; the casts to std::uint8_t and
// std::uint16_t choose the width.
QByteArray OldRecord(const OldText& old)
{
    const int version = old.version;
    CArchive ar;
    CSymbolObj base;
    base.SetName("field");
    base.Serialize(ar);
    // Writes the values only if the version lies from first to last, both included.
    const auto ints = [&](int first, int last, std::initializer_list<int> values) {
        for (const int value : version >= first && version <= last ? values : std::initializer_list<int>())
            ar.WriteInt(value);
    };
    ar.WriteByte(std::uint8_t(version));
    if (version >= 37) {
        ar.WriteInt(int(old.fontRuns.size()));
        // Each run is one size larger than the one before, so neighbouring runs never share a
        // style: lengths 2, 5, 0 get sizes 14, 15, 16.
        for (int size = old.size; const int length : old.fontRuns) {
            ar.WriteInt(length);
            CFontStyleCore{"Courier New", kVectorFont, size++, true}.SerializeWithoutType(ar);
            if (version == 40)
                ar.WriteByte(std::uint8_t(old.type));
        }
        // Two more run lists, each with a single run as long as the first font run, so a bad first
        // length damages all three lists.
        ints(0, 40, {1, old.fontRuns.front()});
        ar << std::uint8_t(0) << 2.5 << 1 << old.fontRuns.front();
        CColor(1, 2, 3).Serialize(ar);
        // Three lists with one value for each of the two paragraphs: line spacing 50, indent 40
        // and alignment 1, which is centre.
        ar << std::uint16_t(2) << 50.0 << 50.0 << std::uint16_t(2) << 40 << 40 << std::uint16_t(2) << 1 << 1;
        if (version < 40)
            ar << std::uint8_t(old.typeBytes.first) << std::uint8_t(old.typeBytes.second);
    } else {
        // Either default means centre: 0 before version 33, 1 from then on.
        ar << QString("Courier New") << old.size << 1 << 0 << old.alignment.value_or(version < 33 ? 0 : 1);
        CColor(1, 2, 3).Serialize(ar);
    }
    // 3 before version 14 and 1 from then on both load as kTextAsShapes.
    ints(2, 40, {version < 14 ? 3 : 1});
    if (version >= 3 && version < 37)
        ar << 2.5 << 50.0;
    // Records before version 4 have no such string, and their text loads as the object's name,
    // "field".
    if (version >= 4)
        ar << QString("a\rb");
    ints(5, 19, {0});
    ints(6, 40, {version < 8 ? 1 : 2});
    ints(9, 40, {0});
    ints(10, 40, {1});
    // No test expects the 99 of this field or of the two below; the reader only has to consume
    // them.
    ints(10, 11, {99});
    ints(10, 40, {2000});
    ints(10, 36, {40});
    ints(11, 40, {0});
    // The only field new in version 13. It loads as the border up to version 16, and makes the
    // text targetable up to version 23.
    ints(13, 40, {1});
    ints(14, 40, {0});
    if (version >= 15)
        ar << 80.0;
    ints(16, 20, {99});
    ints(17, 40, {1, 0, 0});
    ints(17, 18, {99});
    ints(17, 40, {0, 4, 7});
    if (version >= 18)
        ar << std::uint8_t(0x14) << QString("xy");
    ints(22, 40, {70, 1});
    // Auto kerning, off here. Older records do not hold it and load with it on.
    ints(23, 36, {0});
    ints(25, 40, {1});
    ints(26, 40, {0});
    ints(27, 38, {1});
    if (version >= 29)
        ar << QString("v");
    ints(30, 40, {0});
    ints(31, 40, {0});
    // The font type of these versions, here kSmoothPixelFont. Older records have none and load as
    // kVectorFont.
    ints(32, 36, {0, 3});
    ints(34, 40, {0});
    ints(35, 40, {1});
    // A caret: the byte says that one follows, then come its four numbers.
    if (version >= 36)
        ar << std::uint8_t(1) << 1 << 0 << 1 << 0;
    return ar.Data();
}

QByteArray OldRecord(int version)
{
    return OldRecord({.version = version});
}

// Reads a record without a document attached. An exception from Serialize passes through to the
// caller, which the tests of damaged records rely on.
std::unique_ptr<CTextObj> Load(const QByteArray& bytes)
{
    auto text = std::make_unique<CTextObj>();
    CArchive ar(bytes);
    text->Serialize(ar);
    // Without this check, a reader that skips the last field of a version would go unnoticed.
    EXPECT_TRUE(ar.AtEnd());
    return text;
}

} // namespace

TEST_F(TextStorage, ComesBackFromAFile)
{
    CTextObj& text = AddBoxedText("one two\rthree", 70);
    text.SetBoldInRange({1, 5}, true);
    text.SetFontTypeInRange({8, 13}, kSmoothPixelFont);
    text.SetColorInRange({2, 3}, CColor(9, 8, 7, 6));
    text.SetLineSpacingInRange({8, 9}, 25);
    // Leaves the text in editing when it is saved, although the loaded one must not be.
    text.SelectRange(1, 2);
    auto font = std::make_unique<CLibFontObj>();
    font->SetName("Body");
    font->SetFontStyle(std::make_shared<CFontStyleCore>(CFontStyleCore{QString(31, u'f'), kFlashTypeFont, 12}));
    Movie().AddToLibrary(std::move(font));
    ASSERT_TRUE(document.OnSaveDocument(TestPath("text.zvo")));

    CZanvoDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(TestPath("text.zvo")));
    const auto& loaded = static_cast<CTextObj&>(*opened.GetDocObj()->GetCurrentScene()->GetFirstChild());
    // One child for each character, the paragraph break included: 7 + 1 + 5.
    EXPECT_EQ(loaded.GetChildCount(), 13);
    EXPECT_TRUE(loaded.IsEqual(text));
    EXPECT_FALSE(loaded.IsEditing());
    EXPECT_TRUE(
        opened.GetDocObj()->FindLibraryItem("Body", LibraryKind::Font)->IsEqual(*Movie().FindLibraryItem("Body")));
}

TEST_F(TextStorage, FlashTypeSurvivesUndoButNotAFile)
{
    AddText("a").SetSelectionFontType(kAlignedFlashTypeFont);
    EXPECT_EQ(Load(Stored(TopText()))->GetSelectionFontType(), kAlignedVectorFont);
    TopText().RecordUndo("Change");
    document.Undo();
    EXPECT_EQ(TopText().GetSelectionFontType(), kAlignedFlashTypeFont);
}

TEST_F(TextStorage, ReadsEveryVersion)
{
    for (int version = 1; version <= 40; ++version) {
        SCOPED_TRACE(version);
        const auto text = Load(OldRecord(version));
        const TextOptions& options = text->GetOptions();
        EXPECT_EQ(text->GetText(), version < 4 ? "field" : "a\rb");
        EXPECT_EQ(text->GetContent().fonts.First(),
                  (CFontStyleCore{"Courier New", version < 32 ? kVectorFont : kSmoothPixelFont, 14, true}));
        EXPECT_EQ(text->GetSelectionColor(), CColor(1, 2, 3));
        EXPECT_EQ(text->GetSelectionAlignment(), kAlignCenter);
        EXPECT_EQ(text->GetSelectionLineSpacing(), version < 3 ? 0 : 50);
        EXPECT_EQ(text->GetSelectionIndent(), version < 10 ? 0 : 40);
        EXPECT_EQ(text->GetSelectionAutoKern(), version < 23);
        EXPECT_EQ(options.textDefinedAs, version < 2 ? kTextDefinitionInherited : kTextAsShapes);
        EXPECT_EQ(options.fontSharing, version < 6 ? kFontsSharingInherited : kFontsSharedInMovie);
        EXPECT_EQ(options.border, version >= 13 && version < 17);
        EXPECT_EQ(options.maxChars, version < 17 ? 0 : 7);
        EXPECT_EQ(options.fieldHeight, version < 22 ? 50 : 70);
        EXPECT_EQ(text->GetTransformLockFlag(), version >= 35);
        EXPECT_EQ(text->IsTargetable(), version >= 13 && version < 24);
        EXPECT_FALSE(text->IsEditing());
    }
}

TEST_F(TextStorage, OldFontTypesAndSizesAreConverted)
{
    // Covers the byte pairs of versions 37 to 39, the flash types, which load as their vector
    // counterparts, and the size limit: a pixel font of size 1024 keeps its type, one of 1500
    // becomes kAlignedVectorFont.
    const struct {
        OldText old;
        FontType type;
    } cases[] = {
        {{.version = 39, .typeBytes = {1, 0}}, kSharpPixelFont},
        {{.version = 39, .typeBytes = {0, 1}}, kAlignedVectorFont},
        {{.version = 38, .typeBytes = {0, 0}}, kVectorFont},
        {{.version = 37, .typeBytes = {-1, 0}}, kVectorFont},
        {{.version = 39, .typeBytes = {4, 0}}, kAlignedVectorFont},
        {{.type = kFlashTypeFont}, kVectorFont},
        {{.type = kAlignedFlashTypeFont}, kAlignedVectorFont},
        {{.type = kSharpPixelFont, .size = 1500}, kAlignedVectorFont},
        {{.type = kSmoothPixelFont, .size = 1024}, kSmoothPixelFont},
    };
    for (const auto& [old, type] : cases) {
        SCOPED_TRACE(testing::Message() << old.version << " " << old.type << " " << old.size);
        EXPECT_EQ(Load(OldRecord(old))->GetContent().fonts.First().type, type);
    }
}

TEST_F(TextStorage, OldParagraphValuesAreConverted)
{
    // Both versions store a single set of paragraph values, which has to reach both paragraphs.
    for (const int version : {36, 20}) {
        const auto text = Load(OldRecord(version));
        const std::vector<ParagraphStyle>& paragraphs = text->GetContent().GetParagraphs();
        ASSERT_EQ(paragraphs.size(), 2u);
        EXPECT_EQ(paragraphs[1], paragraphs[0]);
        EXPECT_EQ(paragraphs[1].alignment, kAlignCenter);
    }
    // Before version 33 left and centre had each other's numbers.
    const std::pair<int, TextAlignment> alignments[] = {
        {0, kAlignCenter}, {1, kAlignLeft}, {2, kAlignRight}, {3, kAlignFullButLastLine}};
    for (const auto& [stored, alignment] : alignments) {
        EXPECT_EQ(Load(OldRecord({.version = 32, .alignment = stored}))->GetSelectionAlignment(), alignment);
        EXPECT_EQ(Load(OldRecord({.version = 33, .alignment = stored}))->GetSelectionAlignment(), stored);
    }

    // Runs of version 37 end with the text; later versions keep a run waiting at its end.
    const auto runLengths = [](const OldText& old) {
        std::vector<int> lengths;
        const auto text = Load(OldRecord(old));
        for (const CFontStyle& run : text->GetContent().fonts.Runs())
            lengths.push_back(run.length);
        return lengths;
    };
    // The text has 3 characters: after the run of 2 only 1 is left for the run of 5, and the empty
    // run is dropped.
    EXPECT_EQ(runLengths({.version = 37, .fontRuns = {2, 5, 0}}), (std::vector{2, 1}));
    EXPECT_EQ(runLengths({.version = 38, .fontRuns = {2, 1, 0}}), (std::vector{2, 1, 0}));
}

TEST_F(TextStorage, OnlyTheEditedTextStoresItsCaret)
{
    CTextObj& text = AddText("ab\rcd");
    text.SelectRange(4, 1);
    const QByteArray edited = Stored(text);
    // One byte and four ints of 4 bytes make 17. The last two ints are the arguments of
    // SelectRange.
    CArchive ar(edited.right(17));
    EXPECT_EQ(ar.ReadByte(), 1);
    for (const int expected : {1, 0, 4, 1})
        EXPECT_EQ(ar.ReadInt(), expected);
    // A text that is not being edited reads the caret and drops it.
    EXPECT_FALSE(Load(edited)->IsEditing());

    text.EndEditing();
    EXPECT_EQ(Stored(text).right(1), QByteArray(1, '\0'));
}

TEST_F(TextStorage, OldFieldsAreBoundByTheirName)
{
    Movie().SetSwfVersion(5);
    // The scene takes over the loaded text, so the reference stays usable after the call.
    CTextObj& plain = *Scene().AppendChild(Load(OldRecord(37)));
    plain.UpgradeFromMovieVersion(61);
    EXPECT_EQ(plain.GetName() + " " + plain.GetVariableName(), "field_txt field");

    CTextObj& scoped = *Scene().AppendChild(Load(OldRecord(28)));
    // A version 28 record loads as not targetable, so the flag is set by hand. This text keeps its
    // name and the variable gets a suffix; above, the variable keeps the name.
    scoped.SetTargetable(true);
    scoped.UpgradeFromMovieVersion(61);
    EXPECT_EQ(scoped.GetName() + " " + scoped.GetVariableName(), "field field_var");
}

TEST_F(TextStorage, FieldsBoundToANewVariableAreReportedOnce)
{
    for (int load = 0; load < 2; ++load) {
        CArchive ar(OldRecord(28));
        // The archive needs the movie, whose change report receives the renaming.
        ar.SetDocument(&Movie());
        CTextObj text;
        text.Serialize(ar);
    }
    // Differs from the loaded entry in letter case only, so it adds nothing. The next call names
    // another variable and gets its own entry.
    CTextObj::AddRenamedVariable(Movie(), "FIELD", "Field_Var");
    CTextObj::AddRenamedVariable(Movie(), "field", "other");
    const ChangeReport::Changes expected = {{"field", "field_var"}, {"field", "other"}};
    EXPECT_EQ(Movie().GetChangeReport().renamedVariables, expected);
    EXPECT_TRUE(Movie().GetChangeReport().ToText().contains("* Field 'field' is now linked to 'field_var'\n"));
}

TEST_F(TextStorage, DamagedRecordsAreRefusedOrRepaired)
{
    // A run that is too short or too long is fitted to the 3 characters, while a negative length
    // is refused.
    for (const int length : {0, 2, INT_MAX}) {
        const auto text = Load(OldRecord({.fontRuns = {length}}));
        EXPECT_EQ(text->GetContent().fonts[0].length, 3);
        EXPECT_EQ(text->GetLineCount(true), 2);
    }
    EXPECT_THROW(Load(OldRecord({.fontRuns = {-1}})), CArchiveException);
    EXPECT_THROW(Load(OldRecord(41)), CArchiveException);

    const QByteArray record = OldRecord(40);
    CSymbolObj base;
    base.SetName("field");
    // Starts behind the base record, so only the text's own bytes are cut or overwritten.
    for (qsizetype position = Stored(base).size(); position < record.size(); ++position) {
        EXPECT_THROW(Load(record.left(position)), CArchiveException);
        // In the top byte of an int, 0x7F gives a huge positive number and 0xFF a negative one.
        for (const char value : {'\x7F', '\xFF'}) {
            CArchive ar(QByteArray(record).replace(position, 1, &value, 1));
            CTextObj text;
            // Load is not used here, as a damaged record may load and still leave bytes over.
            // Either outcome is fine, but another kind of exception fails the test.
            try {
                text.Serialize(ar);
                EXPECT_GE(text.GetLineCount(true), 1);
            } catch (const CArchiveException&) {
            }
        }
    }
}

TEST(FontStyles, CompareTheFaceInAnyLetterCaseAndAllElseExactly)
{
    const CFontStyleCore style{"Courier New", kAlignedVectorFont, 14, true, false};
    EXPECT_EQ(style, (CFontStyleCore{"COURIER new", kAlignedVectorFont, 14, true, false}));
    for (const CFontStyleCore& other : {CFontStyleCore{"Courier New", kAlignedVectorFont, 15, true, false},
                                        CFontStyleCore{"Courier New", kVectorFont, 14, true, false},
                                        CFontStyleCore{"Courier New", kAlignedVectorFont, 14, false, false},
                                        CFontStyleCore{"Courier New", kAlignedVectorFont, 14, true, true}})
        EXPECT_FALSE(style == other);

    // Pixel types always count as snapped too; among the others only the aligned ones do.
    const struct {
        FontType type;
        bool pixel, snapped, flash;
    } types[] = {{kVectorFont, false, false, false},   {kAlignedVectorFont, false, true, false},
                 {kSharpPixelFont, true, true, false}, {kSmoothPixelFont, true, true, false},
                 {kFlashTypeFont, false, false, true}, {kAlignedFlashTypeFont, false, true, true}};
    for (const auto& [type, pixel, snapped, flash] : types) {
        EXPECT_EQ(IsPixelFontType(type), pixel) << int(type);
        EXPECT_EQ(IsPixelSnappedFontType(type), snapped) << int(type);
        EXPECT_EQ(IsFlashFontType(type), flash) << int(type);
    }
}

TEST(FontStyles, ALibraryFontKeepsItsStyleOrHasNone)
{
    const CFontStyleCore style{QString(31, u'f'), kSmoothPixelFont, -12, true, true};
    for (const bool withStyle : {false, true}) {
        CLibFontObj font;
        if (withStyle)
            font.SetFontStyle(std::make_shared<CFontStyleCore>(style));
        CArchive out;
        out.WriteObject(&font);
        QByteArray bytes = out.Data();
        // The word before the presence byte is 0 in a file; a reader takes 1 (an undo snapshot's) as well.
        const qsizetype styleBytes = withStyle ? 2 * (31 + 1) + 4 + 3 : 0;
        const qsizetype snapshotWord = bytes.size() - styleBytes - 1 - 4;
        // The explicit length 4 is needed, since a plain literal would end at its first zero.
        EXPECT_EQ(bytes.mid(snapshotWord, 5), QByteArray("\0\0\0\0", 4) + char(withStyle));
        bytes[snapshotWord] = 1;

        CArchive in(bytes);
        const auto read = in.ReadObject<CLibFontObj>();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetFontStyle() != nullptr, withStyle);
        if (withStyle) {
            // The style read back is an object of its own with equal values, not the one shared
            // with the written font.
            EXPECT_NE(read->GetFontStyle(), font.GetFontStyle());
            EXPECT_EQ(*read->GetFontStyle(), style);
        }
        EXPECT_TRUE(read->IsEqual(font));
    }
}

} // namespace zanvo
