#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// The upload library's own texts, numbered by the library.
ZANVO_TEXT(IDS_FTP_CANNOT_READ_FILE, 3, "Cannot read the file %s.", "无法读取文件 %s.");
ZANVO_TEXT(IDS_FTP_ERROR_CAPTION, 17, "Zanvo FTP Error", "Zanvo FTP 错误");
ZANVO_TEXT(IDS_FTP_CONNECTION_OK, 18, "The connection works.", "连接正常");
ZANVO_TEXT(IDS_FTP_CAPTION, 20, "Zanvo FTP - ", "Zanvo FTP - ");
ZANVO_TEXT(IDS_FTP_COLUMN_NAME, 21, "File name", "文件名");
ZANVO_TEXT(IDS_FTP_COLUMN_SIZE, 22, "Size", "大小");
ZANVO_TEXT(IDS_FTP_COLUMN_STATE, 23, "State", "状态");
ZANVO_TEXT(IDS_FTP_COLUMN_MODE, 24, "Mode", "模式");
ZANVO_TEXT(IDS_FTP_CANNOT_CONNECT, 27, "Cannot connect. Please check the connection settings.",
           "无法连接. 请检查你的连接设置.");
ZANVO_TEXT(IDS_FTP_NO_SESSION_START, 28, "The network session could not be started.", "无法开启网络进程.");
ZANVO_TEXT(IDS_FTP_NO_SESSION, 29, "There is no network session - no FTP connection can be made.",
           "网络进程没有开启 - 无法获得 FTP 连接.");
ZANVO_TEXT(IDS_FTP_SESSION_EXCEPTION, 30, "Network session exception.", "网络进程例外.");
ZANVO_TEXT(IDS_FTP_GENERAL_ERROR, 31, "General FTP connection error.", "常见 FTP 连接错误.");
ZANVO_TEXT(IDS_FTP_STATE_QUEUED, 41, "Queued", "队列");
ZANVO_TEXT(IDS_FTP_STATE_DONE, 42, "Done", "完成");
ZANVO_TEXT(IDS_FTP_STATE_ERROR, 44, "Error", "错误");
ZANVO_TEXT(IDS_FTP_MODE_BINARY, 51, "B", "B");
ZANVO_TEXT(IDS_FTP_MODE_ASCII, 52, "A", "A");
ZANVO_TEXT(IDS_FTP_UPLOADING, 0, "Uploading...", "正在上传...");
ZANVO_TEXT(IDS_FTP_UPLOADING_TO, 0, "Uploading to %s...");
ZANVO_TEXT(IDS_FTP_PROCESSING, 0, "Processing:", "正在处理:");
ZANVO_TEXT(IDS_FTP_CANCEL, 0, "Cancel", "取消");

} // namespace zanvo
