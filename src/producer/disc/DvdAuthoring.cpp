/*
 * Turns a project with encoded chapters into the files that dvdauthor needs, and puts a finished
 * disc folder in place. BuildDvdPlan comes first and fills a DvdPlan, whose list positions are the
 * title and menu numbers that the commands use. PrepareDvdAuthoring then reads that plan, colours
 * the menu masks through WriteDvdHighlight, runs spumux and writes the XML, with DvdCommandText
 * translating the command bytes. ReplaceDvdFolders belongs after the authoring, when the staged
 * folders are whole. Failing steps return false and name the file, folder or tool in the error
 * text.
 */
#include "producer/disc/DvdAuthoring.h"

#include "producer/disc/VcdDisc.h"

#include "producer/image/ImageBuffer.h"
#include "producer/mpeg/MpegEncoder.h"
#include "producer/output/MpegOutput.h"
#include "producer/project/Chapter.h"
#include "producer/project/DVDButton.h"
#include "producer/project/ProducerProject.h"
#include "producer/support/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace zanvo {

namespace {

constexpr int kToolTimeoutMs = 10 * 60 * 1000;
constexpr double kDummyTitleSeconds = 1;
// The longest still that a program chain can hold short of an endless one.
constexpr int kLongestStillSeconds = 254;

// Blocks until the tool ends or ten minutes pass. An empty input or output path leaves that stream
// unredirected; spumux needs both, as it reads the program stream from one and writes it to the
// other.
bool RunTool(const QString& program, const QStringList& arguments, const QString& input, const QString& output,
             QString& error)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        error = IDS_RSM_PROGRAM_MISSING(program);
        return false;
    }
    QProcess process;
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(program, arguments);
    // waitForFinished also returns false when the tool did not start or ran out of time. A tool
    // still running then is killed when the process object is destroyed.
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // The tools say what went wrong on their error lines, among many lines of progress.
        const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n');
        QStringList errors = lines.filter(u"ERR"_qs);
        if (errors.isEmpty())
            errors = lines.mid(std::max<qsizetype>(0, lines.size() - 3));
        error = program + u": "_qs + errors.join(u' ').trimmed();
        return false;
    }
    return true;
}

// A second of black at the encoded size: the dummy title that starts the disc.
bool MakeDummyTitle(const CProducerProject& project, const QString& picture, const QString& path, QString& error)
{
    CImageBuffer black;
    black.Create(project.GetEncodeWidth(), project.GetEncodeHeight());
    black.Fill(0x000000);
    if (!black.SaveBmp(picture)) {
        error = picture;
        return false;
    }
    MpegJob job;
    job.kind = MpegKind::Dvd;
    job.pal = project.GetDVDPAL() == 1;
    job.wideScreen = project.GetDVDMode() == 1;
    job.path = path;
    job.sampleRate = 48000;
    const MpegFormat format = GetMpegFormat(job);
    // The rate is a fraction and the result is cut to whole frames: 30000/1001 gives 29, 25/1
    // gives 25.
    job.frameCount = int(kDummyTitleSeconds * format.rateNumerator / format.rateDenominator);
    job.sampleCount = int64_t(kDummyTitleSeconds * job.sampleRate);
    std::vector<uint8_t> pixels(size_t(format.width) * format.height * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    job.video = [&](int, int& stride, const uint8_t*& data) {
        stride = format.width * 4;
        data = pixels.data();
        return 0;
    };
    job.audio = [](int, int frames, QByteArray& samples) {
        samples = QByteArray(frames * 4, '\0');
        return 0;
    };
    return MakeMpeg(job, error) == MpegResult::Done;
}

QString TextOfList(const std::vector<DvdCommand>& list)
{
    QString text;
    for (const DvdCommand& command : list)
        text += DvdCommandText(command, list);
    return text;
}

// The colour of an index of the DVD colour table, or none for an index past it.
QRgb TableColour(const CProducerProject& project, int index)
{
    if (index < 0 || index >= kDvdColourCount)
        return qRgba(0, 0, 0, 0);
    int red = 0, green = 0, blue = 0;
    project.GetDVDColor(index, red, green, blue);
    return qRgb(red, green, blue);
}

// The order is a contract in both dimensions: the states follow DvdButtonState, and within a state
// rectangle, pattern and text take the indices 0, 1 and 2 that WriteDvdHighlight reads.
std::array<DvdStateColours, kDvdButtonStates> MenuColours(const CProducerProject& project, const CChapter& chapter)
{
    const DvdButtonColours c = chapter.GetButtonColours();
    const auto colours = [&](int rect, int pattern, int text) {
        return DvdStateColours{TableColour(project, rect), TableColour(project, pattern), TableColour(project, text)};
    };
    return {colours(c.rectBasic, c.patBasic, c.textBasic), colours(c.rectHighlight, c.patHighlight, c.textHighlight),
            colours(c.rectAction, c.patAction, c.textAction)};
}

} // namespace

bool WriteDvdHighlight(const QString& mask, const QString& path, const DvdStateColours& colours)
{
    QImage source(mask);
    if (source.isNull())
        return false;
    // The mask marks rectangles in black, patterns in blue and texts in red.
    const auto colourOf = [&](QRgb mark) -> std::optional<QRgb> {
        // The alpha byte is masked off and only the exact colour counts; a pixel of another
        // colour, even a near one, is no mark and stays clear.
        switch (mark & 0xFFFFFF) {
        case 0x000000: return colours[0];
        case 0x0000FF: return colours[1];
        case 0xFF0000: return colours[2];
        default: return std::nullopt;
        }
    };
    QImage picture(source.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (const std::optional<QRgb> colour = colourOf(source.pixel(x, y)); colour && qAlpha(*colour) != 0)
                picture.setPixel(x, y, *colour);
    return picture.save(path, "PNG");
}

// Recognises a command by its leading bytes and reads the operands from fixed places; a command of
// no known form gives an empty string. Menu numbers and register values are spread over two bytes:
// 1 and 4 give (1 << 8) | 4 = 260.
QString DvdCommandText(const DvdCommand& c, const std::vector<DvdCommand>& list)
{
    if (c[0] == 0x30 && (c[1] == 0x02 || c[1] == 0x03))
        return u"jump title %1;"_qs.arg(c[5]);
    if (c[0] == 0x30 && c[1] == 0x08 && c[5] == 0x83)
        return u"call menu entry root;"_qs;
    if (c[0] == 0x20 && c[1] == 0x04)
        return u"jump menu %1;"_qs.arg(((c[6] & 127) << 8) | c[7]);
    if (c[0] == 0x71)
        return u"g%1=%2;"_qs.arg(c[3] & 15).arg((c[4] << 8) | c[5]);
    if (c[0] == 0x00 && c[1] == 0xA1) {
        // A conditional go-to lands on a link further down the same list; the authoring language says it at once.
        const size_t line = size_t(c[7]);
        // Lines count from 1. The command itself is refused as its own target, and the inner call
        // gets an empty list, so the lookup goes one step deep and cannot recurse without end.
        if (line >= 1 && line <= list.size() && &list[line - 1] != &c)
            return u"if (g%1 == %2) %3"_qs.arg(c[3] & 15).arg(c[5]).arg(DvdCommandText(list[line - 1], {}));
    }
    return {};
}

bool BuildDvdPlan(const CProducerProject& project, DvdPlan& plan, QString& error)
{
    const QString temporary = project.GetTemporaryPath();
    plan = DvdPlan();
    // A disc or an image holds nothing but what is authored, so it is authored into a folder of its own; so is a
    // folder output, which takes the place of the old folders only once it is whole.
    plan.outputFolder = project.GetDVDOutputFormat() == 3
                            ? project.GetDVDLocalOutputPath() + kDvdStagingFolder.toString()
                            : temporary + kDvdDiscFolder.toString();
    plan.workFolder = GetWorkFolder(project);
    plan.pal = project.GetDVDPAL() == 1;
    plan.wide = project.GetDVDMode() != 0;
    // The disc starts with title 1, the dummy, whose post commands go on to the first chapter:
    // through the dispatcher when that is a menu, otherwise straight to title 2.
    plan.firstPlay = SetDvdJumpTT(1);
    const CChapter* first = project.GetChapterAt(0);
    const bool menuFirst = first && first->IsInteractive();

    DvdProgramPlan dummy;
    dummy.source = plan.workFolder + u"/dummy-title.mpg"_qs;
    if (!MakeDummyTitle(project, temporary + u"/dummy-title.bmp"_qs, dummy.source, error))
        return false;
    dummy.post = {menuFirst ? SetDvdCallSS(kDvdTitleSetRootMenu, 0, 1) : SetDvdJumpVtsTT(2)};
    // The dummy is copied, because chapters without items use its source again below.
    plan.titles.push_back(dummy);
    plan.menus.emplace_back();

    // Shared by the links of the chapters and of their buttons. The menu numbers gathered here
    // become the dispatcher's tests, which is why the dispatcher is filled only after the loop.
    std::vector<int> dispatch;
    // The max keeps a frame width of 0 from dividing by zero. A frame of 1440 encoded at 720 gives
    // 0.5, so a left edge at 101 lands on int(50.5) = 50.
    const float scaleX = float(project.GetEncodeWidth()) / float(std::max(1, project.GetFrameWidth()));
    for (int index = 0; index < project.GetNumChapters(); ++index) {
        const CChapter* chapter = project.GetChapterAt(index);
        // A play mode other than 0 makes the chapter its own successor, so it repeats.
        const int next = chapter->GetPlayMode() == 0 ? chapter->GetNextChapterToPlay() : index;
        DvdProgramPlan program;
        program.post = BuildChapterLink(project, chapter, next, dispatch);
        // A chapter without items was not encoded. It keeps its number, so that the links of the others hold, and
        // passes on to its next chapter after a moment of black.
        if (chapter->GetItemCount() == 0) {
            program.source = dummy.source;
            (chapter->IsInteractive() ? plan.menus : plan.titles).push_back(std::move(program));
            continue;
        }
        program.source = GetEncodedMpegPath(project, index);
        if (!chapter->IsInteractive()) {
            plan.titles.push_back(std::move(program));
            continue;
        }
        // A menu waits at its end as its chapter says, then goes on to its next chapter.
        program.stillSeconds = chapter->GetWaitMode() == 1
                                   ? std::clamp(chapter->GetWaitSecond(), 0, kLongestStillSeconds)
                                   : kDvdWaitForChoice;
        // Taken before the push, so it is the number this menu will have: with only the dispatcher
        // in the list, 1 + 1 = 2.
        const int menu = int(plan.menus.size()) + 1;
        program.pattern = temporary + u"/menu_pattern_%1.bmp"_qs.arg(menu);
        if (!project.SaveMenuButtonMask(chapter, program.pattern)) {
            error = program.pattern;
            return false;
        }
        program.colours = MenuColours(project, *chapter);
        // Buttons are counted and taken by one rule, the user buttons, so that numbers and neighbours agree.
        for (const auto& button : chapter->Buttons()) {
            if (button->GetKeyID() < kFirstUserButtonKey)
                continue;
            DvdButtonPlan entry;
            int left = 0, top = 0, right = 0, bottom = 0;
            project.GetButtonRect(chapter, button.get(), left, top, right, bottom);
            const float scaleY = project.GetEncodeScaleY();
            entry.x1 = int(float(left) * scaleX);
            entry.x2 = int(float(right) * scaleX);
            entry.y1 = int(float(top) * scaleY);
            entry.y2 = int(float(bottom) * scaleY);
            // Directions 0 to 3 are written out later as up, down, left and right. The added 1
            // turns an index from 0 into a button number from 1.
            for (int direction = 0; direction < 4; ++direction)
                entry.neighbours[size_t(direction)] = project.FindAdjacentButton(chapter, button.get(), direction) + 1;
            entry.commands = BuildChapterLink(project, chapter, button->GetChapterTargetIndex(), dispatch);
            program.buttons.push_back(std::move(entry));
        }
        plan.menus.push_back(std::move(program));
    }

    // The dispatcher: a test per target, then the fall-through, then the links the tests go to.
    std::vector<DvdCommand>& pre = plan.menus[0].pre;
    // No menu may be added from here on, since growing menus would leave the reference pre
    // dangling.
    const int count = int(dispatch.size());
    for (int i = 0; i < count; ++i)
        pre.push_back(SetDvdIfGprmGoto(kDvdDispatchRegister, dispatch[size_t(i)], count + 3 + i));
    // Only a register value that matched no test gets here. It is cleared, and the disc moves on
    // to the first chapter's menu, or to the dummy title, which leads to title 2.
    pre.push_back(SetDvdSetGprm(kDvdDispatchRegister, 0));
    pre.push_back(menuFirst ? SetDvdLinkPgcn(2) : SetDvdJumpVtsTT(1));
    for (int i = 0; i < count; ++i)
        pre.push_back(SetDvdLinkPgcn(dispatch[size_t(i)]));
    return true;
}

bool PrepareDvdAuthoring(const DvdPlan& plan, QString& xmlPath, QString& error)
{
    const QString format = plan.pal ? u"pal"_qs : u"ntsc"_qs;
    const QString aspect = plan.wide ? u"16:9"_qs : u"4:3"_qs;
    QString xml =
        u"<dvdauthor dest=\"%1\">\n<vmgm><fpc>%2</fpc><menus><video format=\"%3\" aspect=\"%4\"/></menus></vmgm>\n"
        "<titleset>\n<menus>\n<video format=\"%3\" aspect=\"%4\"/>\n"_qs.arg(
            plan.outputFolder.toHtmlEscaped(), DvdCommandText(plan.firstPlay, {}), format, aspect);
    for (size_t m = 0; m < plan.menus.size(); ++m) {
        const DvdProgramPlan& menu = plan.menus[m];
        xml += m == 0 ? u"<pgc entry=\"root\">\n"_qs : u"<pgc>\n"_qs;
        if (!menu.pre.empty())
            xml += u"<pre>"_qs + TextOfList(menu.pre).toHtmlEscaped() + u"</pre>\n"_qs;
        // The dispatcher has no stream and so gets no vob. A menu with a stream but no buttons
        // skips spumux and is used as encoded.
        if (!menu.source.isEmpty()) {
            QString source = menu.source;
            if (!menu.buttons.empty()) {
                const QString base = plan.workFolder + u"/menu-%1"_qs.arg(m + 1);
                // The menu shows its buttons in their normal colours, the chosen one highlighted, a pressed one
                // activated.
                constexpr QStringView kStateFiles[] = {u"-normal.png", u"-highlight.png", u"-select.png"};
                // The state picks both the file suffix and the colours, so kStateFiles must keep
                // the order of DvdButtonState.
                for (int state = 0; state < kDvdButtonStates; ++state) {
                    const QString picture = base + kStateFiles[state].toString();
                    if (!WriteDvdHighlight(menu.pattern, picture, menu.colours[size_t(state)])) {
                        error = menu.pattern;
                        return false;
                    }
                }
                QString spu = u"<subpictures><stream><spu start=\"00:00:00.00\" force=\"yes\" image=\"%1\" "
                              "highlight=\"%2\" select=\"%3\">\n"_qs.arg(
                                  base + u"-normal.png"_qs, base + u"-highlight.png"_qs, base + u"-select.png"_qs);
                // The rounding goes outwards, so no row of the button is lost: a top of 51 becomes
                // 50 and a bottom of 100 becomes 101.
                for (size_t b = 0; b < menu.buttons.size(); ++b) {
                    const DvdButtonPlan& button = menu.buttons[b];
                    // The sub-picture's rows come in pairs: a button starts on an even row and ends on an odd one.
                    spu += u"<button name=\"%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\" up=\"%6\" down=\"%7\" "
                           "left=\"%8\" right=\"%9\"/>\n"_qs.arg(b + 1)
                               .arg(button.x1)
                               .arg(button.y1 & ~1)
                               .arg(button.x2)
                               .arg(button.y2 | 1)
                               .arg(button.neighbours[0])
                               .arg(button.neighbours[1])
                               .arg(button.neighbours[2])
                               .arg(button.neighbours[3]);
                }
                spu += u"</spu></stream></subpictures>\n"_qs;
                QSaveFile spuFile(base + u".xml"_qs);
                if (!spuFile.open(QIODevice::WriteOnly) || spuFile.write(spu.toUtf8()) < 0 || !spuFile.commit()) {
                    error = base + u".xml"_qs;
                    return false;
                }
                source = base + u".mpg"_qs;
                if (!RunTool(u"spumux"_qs, {u"-m"_qs, u"dvd"_qs, base + u".xml"_qs}, menu.source, source, error))
                    return false;
            }
            // A value of -1 gives inf and 12 gives 12 seconds, while 0 leaves the attribute out,
            // so that the post commands follow without a wait.
            const QString pause = menu.stillSeconds == kDvdWaitForChoice ? u" pause=\"inf\""_qs
                                  : menu.stillSeconds > 0                ? u" pause=\"%1\""_qs.arg(menu.stillSeconds)
                                                                         : QString();
            xml += u"<vob file=\"%1\"%2/>\n"_qs.arg(source.toHtmlEscaped(), pause);
            // The names 1, 2, 3 repeat those in the spumux file; dvdauthor ties the commands to
            // the rectangles by them.
            for (size_t b = 0; b < menu.buttons.size(); ++b)
                xml += u"<button name=\"%1\">%2</button>\n"_qs.arg(b + 1).arg(
                    TextOfList(menu.buttons[b].commands).toHtmlEscaped());
        }
        if (const QString post = TextOfList(menu.post); !post.isEmpty())
            xml += u"<post>"_qs + post.toHtmlEscaped() + u"</post>\n"_qs;
        xml += u"</pgc>\n"_qs;
    }
    xml += u"</menus>\n<titles>\n<video format=\"%1\" aspect=\"%2\"/>\n"_qs.arg(format, aspect);
    for (const DvdProgramPlan& title : plan.titles) {
        xml += u"<pgc>\n<vob file=\"%1\"/>\n"_qs.arg(title.source.toHtmlEscaped());
        if (const QString post = TextOfList(title.post); !post.isEmpty())
            xml += u"<post>"_qs + post.toHtmlEscaped() + u"</post>\n"_qs;
        xml += u"</pgc>\n"_qs;
    }
    xml += u"</titles>\n</titleset>\n</dvdauthor>\n"_qs;
    xmlPath = plan.workFolder + u"/dvdauthor.xml"_qs;
    QSaveFile file(xmlPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0 || !file.commit()) {
        error = xmlPath;
        return false;
    }
    // Done last, so that a failure above leaves an earlier result alone. The discard also removes
    // the folder itself when it is empty, hence the mkpath after it.
    DiscardDvdFolders(plan.outputFolder);
    if (!QDir().mkpath(plan.outputFolder)) {
        error = plan.outputFolder;
        return false;
    }
    return true;
}

bool ReplaceDvdFolders(const QString& staging, const QString& target, QString& error)
{
    // Each move is a rename within the output folder; the old folders wait in the staging folder until the new ones
    // are in place.
    std::vector<std::pair<QString, QString>> moved;
    const auto kept = [&staging](QStringView name) { return staging + u"/old-"_qs + name.toString(); };
    // A missing source counts as done but is not recorded, so a first run without old folders goes
    // through and the undo touches only what was really moved.
    const auto move = [&moved](const QString& from, const QString& to) {
        if (!QFileInfo::exists(from))
            return true;
        if (!QDir().rename(from, to))
            return false;
        moved.emplace_back(from, to);
        return true;
    };
    for (const QStringView name : kDvdDiscFolders) {
        const QString old = target + u'/' + name.toString();
        const QString authored = staging + u'/' + name.toString();
        // The old folder has to leave first, because a rename does not replace a folder that holds
        // files.
        if (!move(old, kept(name)) || !move(authored, old)) {
            error = old;
            // Newest first, since an authored folder must leave its place before the old one can
            // return. If the authored AUDIO_TS cannot be moved, the old AUDIO_TS goes back, then
            // the new VIDEO_TS returns to staging, then the old VIDEO_TS to the target.
            for (auto undo = moved.rbegin(); undo != moved.rend(); ++undo)
                QDir().rename(undo->second, undo->first);
            return false;
        }
    }
    // The old folders go only after both names have been dealt with, and before the discard, whose
    // rmdir needs an empty staging folder.
    for (const QStringView name : kDvdDiscFolders)
        QDir(kept(name)).removeRecursively();
    DiscardDvdFolders(staging);
    return true;
}

void DiscardDvdFolders(const QString& staging)
{
    // Folders kept under an old- name are not touched; while one is there, rmdir fails and the
    // staging folder stays. A folder that does not exist is no error.
    for (const QStringView name : kDvdDiscFolders)
        QDir(staging + u'/' + name.toString()).removeRecursively();
    QDir().rmdir(staging);
}

} // namespace zanvo
