#pragma once

#include "platform/StringTable.h"

namespace zanvo {

class CProducerProject;

// The texts that the run and several output steps share.
ZANVO_TEXT(IDS_RSM_UNTITLED, 1, "Untitled", "无标题");
ZANVO_TEXT(IDS_RSM_ERROR_CAPTION, 34, "Error", "错误");
ZANVO_TEXT(IDS_RSM_TOTAL_PROGRESS, 74, "Processing everything %.2f%c", "全部处理 %.2f%c");
ZANVO_TEXT(IDS_RSM_CANNOT_WRITE_FILE, 275,
           "The file %s cannot be written. Check whether it is read-only or open in another program.",
           "无法写入文件 %s, 请检查文件是否为只读或被其它程序打开");

// PublishPrefix, or the untitled text when it is empty.
QString GetOutputPrefix(const CProducerProject& project);
// The output file of one chapter: the AVI and GIF files are named without a chapter number when the movie came as
// bytes; an MPEG file always has one; image, VCD and DVD output name their folder.
QString GetOutputFileName(const CProducerProject& project, int chapterIndex, bool movieFromBytes);

} // namespace zanvo
