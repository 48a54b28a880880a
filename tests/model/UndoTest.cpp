#include "model/DocumentFixture.h"

#include "model/symbol/GraphicObj.h"
#include "model/undo/SnapshotPieces.h"
#include "script/objects/ZSObjectBase.h"

#include <QRandomGenerator>

#include <malloc.h>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace zanvo {
namespace {

class UndoTest : public DocumentFixture, public DocumentObserver {
protected:
    UndoTest() { document.AddObserver(*this); }
    ~UndoTest() override { document.RemoveObserver(*this); }

    void OnUpdateViews(ViewHint) override { events += 'U'; }
    void OnBatchBegun() override { events += '('; }
    void OnBatchEnded() override { events += ')'; }

    void Add(const QString& name)
    {
        Scene().RecordUndo("Add " + name);
        AddNamed(Scene(), name);
    }
    QString Children() { return NamesOf(Scene().GetChildren()); }

    void EditAtRandom(std::mt19937& random, const QString& name)
    {
        std::vector<CSymbolObj*> containers;
        Movie().ForEachObject([&](CZanvoObj& object) {
            if (object.IsSymbolObj() && object.IsContainer() && !object.HasLinkName())
                containers.push_back(object.FindSymbolAncestor());
        });
        CSymbolObj& target = *containers[random() % containers.size()];
        const int position = int(random() % (target.GetChildCount() + 1));
        // Opening a clip on the way to a selection would record a step of its own.
        Movie().SetReplaceAllMode(true);
        switch (random() % 13) {
        case 0: AddNamed(target, name); break;
        case 1: AddNamed<CSpriteObj>(target, name); break;
        case 2: AddNamed<CGraphicObj>(target, name); break;
        case 3: target.DeleteChildAt(position); break;
        case 4: target.MoveChildUp(position); break;
        case 5: target.SelectChildAt(position); break;
        case 6: target.SetName(name); break;
        case 7: target.SetMatrix(CMatrix3(2, 0, 0, 1, double(random() % 4001), 7)); break;
        case 8: target.SetAttribute(ObjAttribute(random() % kObjAttributeCount), true); break;
        case 9: target.GetParameterValues()->SetProperty(name, position); break;
        case 10: Movie().AddFirstScene(); break;
        case 11: Movie().AddGuide(true, position, false, position % 2); break;
        case 12: AddInstance(Scene(), AddNamed(Library(), name)->GetName()); break;
        }
        Movie().SetReplaceAllMode(false);
        // Every step changes something.
        Movie().SetKeyframeSpacing(Movie().GetKeyframeSpacing() + 1);
    }

    QString events;
};

TEST_F(UndoTest, ALongRandomRunUndoesAndRedoesThroughEveryState)
{
    std::mt19937 random(7);
    std::vector<QByteArray> states{SnapshotBytes(Movie())};
    for (int step = 0; step < 250; ++step) {
        Movie().RecordDocumentUndo("Edit");
        EditAtRandom(random, QString("n%1").arg(step));
        states.push_back(SnapshotBytes(Movie()));
    }
    for (size_t index = states.size() - 1; index-- > 0;) {
        document.Undo();
        ASSERT_TRUE(SnapshotBytes(Movie()) == states[index]) << index;
    }
    EXPECT_FALSE(document.CanUndo() || document.IsModified());
    for (size_t index = 1; index < states.size(); ++index) {
        document.Redo();
        ASSERT_TRUE(SnapshotBytes(Movie()) == states[index]) << index;
    }
    EXPECT_FALSE(document.CanRedo());
}

TEST_F(UndoTest, AnObjectIsFoundAgainByItsId)
{
    Add("a");
    const WeakPtr<CZanvoObj> pointer = Scene().GetFirstChild();
    const UObjectId id = pointer->GetId();
    Add("b");
    document.Undo();
    EXPECT_FALSE(pointer);
    EXPECT_EQ(Movie().FindObjectById(id), Scene().GetFirstChild());
}

TEST_F(UndoTest, TheMovieIsUnmodifiedExactlyAtTheSavedState)
{
    Add("a");
    ASSERT_TRUE(document.OnSaveDocument(TestPath("movie.zvo")));
    Add("b");
    document.Undo();
    EXPECT_FALSE(document.IsModified());
    document.Undo();
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Movie().GetName(), "movie.zvo");
    document.Redo();
    EXPECT_FALSE(document.IsModified());

    Movie().RecordDocumentUndo("Nothing");
    Movie().SetModified();
    Movie().DiscardLastUndoState();
    EXPECT_TRUE(document.IsModified());
}

TEST_F(UndoTest, StepsThatChangeNothingLeaveNoTrace)
{
    Movie().RecordDocumentUndo("Nothing");
    Add("a");
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), 1);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add a");

    document.Undo();
    Movie().RecordDocumentUndo("Cancelled dialog");
    Movie().DiscardLastUndoState();
    EXPECT_FALSE(document.IsModified());
    document.Redo();
    EXPECT_EQ(Children(), "a");

    document.Undo();
    Add("b");
    EXPECT_FALSE(document.CanRedo());

    // Also with an object whose restrictions a file writes differently each time.
    Scene().GetFirstChild()->SetAttribute(ObjAttribute::ReadOnlyScript, true);
    Movie().RecordDocumentUndo("Restrict");
    const int count = document.GetUndoList().GetUndoCount();
    Movie().RecordDocumentUndo("Nothing");
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), count);
}

TEST_F(UndoTest, DroppingAStepThatWasNeverRecordedKeepsTheRealOnes)
{
    Add("a");
    Add("b");
    // An outer step covers the change: the caller learns that it has no step of its own to drop.
    Movie().SetReplaceAllMode(true);
    EXPECT_FALSE(Movie().RecordDocumentUndo("Covered"));
    Movie().SetReplaceAllMode(false);
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), 2);

    // An undo between the record and the drop, or a second drop, leaves nothing to drop.
    ASSERT_TRUE(Movie().RecordDocumentUndo("Cancelled"));
    Movie().DiscardLastUndoState();
    Movie().DiscardLastUndoState();
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add b");
    ASSERT_TRUE(Movie().RecordDocumentUndo("Undone"));
    document.Undo();
    Movie().DiscardLastUndoState();
    EXPECT_EQ(document.GetUndoList().GetUndoCount(), 2);
    EXPECT_EQ(document.GetUndoList().GetUndoDescription(), "Add b");
    EXPECT_EQ(Children(), "a b");
}

TEST_F(UndoTest, TheOldestStatesGoWhenTheLimitIsPassed)
{
    kMaxUndoRedoBufferSize.Set(1);
    Scene().GetComponent().updateScript.fill(u' ', 150000);
    for (const QChar name : QString("abcdef"))
        Add(name);
    while (document.CanUndo())
        document.Undo();
    EXPECT_EQ(Children(), "a b c");
    EXPECT_TRUE(document.IsModified());
}

#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
TEST_F(UndoTest, WhenMemoryRunsOutOldStatesGiveWayAndTheEditGoesOn)
{
    // Each death test runs in a new run of this test alone: threads that earlier tests left running (Qt's pool, for
    // one) would take part of the address space that the limits below leave. The flag goes back after the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pieces of snapshots then go back to the system when they are dropped, and the limit below means what it
    // says.
    mallopt(M_MMAP_THRESHOLD, 1024);
    // Snapshots share what is alike, so each step gives the scene a script of its own.
    const auto scriptFor = [](const QString& name) {
        QByteArray letters(4 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(name.front().unicode())
            .fillRange(reinterpret_cast<quint32*>(letters.data()), letters.size() / 4);
        for (char& letter : letters)
            letter = char('a' + uint8_t(letter) % 26);
        return QString::fromLatin1(letters);
    };
    const auto add = [&](const QString& name, QString script) {
        Add(name);
        Scene().GetComponent().updateScript = std::move(script);
    };
    for (const QChar name : QString("abcdef"))
        add(name, scriptFor(name));
    document.Undo();
    // A snapshot takes 8 MB in pieces of a few pages each, and much more than that while it is made.
    const auto editWithLittleMemory = [&](const QString& name, qsizetype megabytes) {
        QString script = scriptFor(name);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        QFile statm("/proc/self/statm");
        statm.open(QIODevice::ReadOnly);
        limit.rlim_cur = statm.readAll().split(' ').first().toULongLong() * getpagesize() + megabytes * 1024 * 1024;
        setrlimit(RLIMIT_AS, &limit);
        add(name, std::move(script));
    };

    EXPECT_EXIT(
        {
            editWithLittleMemory("g", 24);
            const int kept = document.GetUndoList().GetUndoCount();
            const bool quiet = Recorded().messages.empty() && !document.CanRedo();
            _exit(kept > 0 && kept < 6 && quiet && Children() == "a b c d e g" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // With no older state left to drop, the change is made without a step, and redo, which would lose it, ends.
    EXPECT_EXIT(
        {
            kMaxUndoRedoBufferSize.Set(1);
            add("x", scriptFor("x"));
            document.Undo();
            editWithLittleMemory("g", 4);
            const bool told = Recorded().LastText().contains("'Add g'");
            _exit(told && !document.CanRedo() && document.IsModified() && Children() == "a b c d e g" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif

TEST(SnapshotPiecesTest, PiecesJoinToTheBytesAndAnEditChangesOnlyThoseAboutIt)
{
    QByteArray random(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    QByteArray inserted = random, removed = random, changed = random;
    inserted.insert(500000, "ten bytes!");
    removed.remove(200000, 300);
    changed[700000] = char(~changed[700000]);
    // Sizes about the bounds of a piece, and content that repeats.
    const QByteArray cases[] = {{},
                                "x",
                                QByteArray(2047, 'a'),
                                QByteArray(2048, 'b'),
                                QByteArray(70000, 0),
                                QByteArray(300000, 'c'),
                                random,
                                inserted,
                                removed,
                                changed};
    SnapshotPieces pieces;
    std::vector<PiecedBytes> kept;
    for (const QByteArray& bytes : cases) {
        kept.push_back(pieces.Cut(bytes));
        EXPECT_EQ(kept.back().Size(), bytes.size());
        EXPECT_TRUE(kept.back().Joined() == bytes) << bytes.size();
    }
    EXPECT_TRUE(pieces.Cut(random) == kept[6]);
    EXPECT_FALSE(kept[6] == kept[9]);
    // Four megabytes cut, of which one piece or two about each edit is new; a piece is 64 KB at most.
    EXPECT_LT(pieces.GetHeldBytes(), random.size() + 3 * 2 * 64 * 1024 + 100000);
    kept.clear();
    EXPECT_EQ(pieces.GetHeldBytes(), 0);
}

// Thousands of objects, and steps that each change one of them: the states hold about one snapshot in all.
TEST_F(UndoTest, TheStatesOfALargeMovieTakeAboutWhatTheirStepsChanged)
{
    for (int index = 0; index < 3000; ++index) {
        CGraphicObj* shape = AddNamed<CGraphicObj>(Scene(), QString("shape%1").arg(index));
        shape->SetMatrix(CMatrix3(1, 0, 0, 1, index * 20, index % 50));
    }
    std::mt19937 random(11);
    std::vector<QByteArray> states{SnapshotBytes(Movie())};
    for (int step = 0; step < 30; ++step) {
        Movie().RecordDocumentUndo("Edit");
        EditAtRandom(random, QString("n%1").arg(step));
        states.push_back(SnapshotBytes(Movie()));
    }
    const CStateList& list = document.GetUndoList();
    ASSERT_GT(states.front().size(), 500000);
    EXPECT_GT(list.GetMemoryUse(), 29 * states.front().size());
    EXPECT_LT(list.GetHeldMemory(), 2 * states.front().size());
    for (size_t index = states.size() - 1; index-- > 0;) {
        document.Undo();
        ASSERT_TRUE(SnapshotBytes(Movie()) == states[index]) << index;
    }
    while (document.CanRedo())
        document.Redo();
    EXPECT_TRUE(SnapshotBytes(Movie()) == states.back());
}

TEST_F(UndoTest, SnapshotsShareLargeAssetsAndKeepThemAlive)
{
    const std::weak_ptr<CBulkData> data = CBulkItem::AddTo(Movie(), "bulk", 1000000)->data;
    Library().RecordUndo("Delete");
    Library().DeleteChildAt(0);
    EXPECT_LT(document.GetUndoList().GetMemoryUse(), 10000);
    document.Undo();
    EXPECT_EQ(static_cast<CBulkItem*>(Library().GetFirstChild())->data, data.lock());
    document.OnNewDocument();
    EXPECT_TRUE(data.expired());
}

TEST_F(UndoTest, OnlyTheOutermostBatchRefreshes)
{
    {
        CDocUpdateBatch outer(&document);
        {
            CDocUpdateBatch inner(&Scene());
            inner.Flush();
        }
        EXPECT_EQ(events, "(");
        outer.Flush();
        EXPECT_EQ(events, "()U(");
    }
    EXPECT_EQ(std::exchange(events, {}), "()U()U");

    const CSymbolObj stray;
    {
        const CDocUpdateBatch none(&stray);
        const CDocUpdateBatch exporting(&document);
        Movie().SetExporting(true);
    }
    EXPECT_EQ(events, "()");
}

} // namespace
} // namespace zanvo
