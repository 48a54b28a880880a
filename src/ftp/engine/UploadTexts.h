/*
 * Holds the wording of the FTP upload windows: captions, buttons, column heads, tool tips,
 * messages and log lines. An entry joins a name, a number, an English text and, for most, a
 * Chinese one. The numbers above 0 are unique but not in order, so a new one has to be checked
 * against the whole list. The number 0 is shared by many entries, so such a text can be told apart
 * only by its name. Where both languages are given, their inserts agree in kind and order, because
 * one call fills either text.
 */
#pragma once

#include "platform/StringTable.h"

namespace zanvo {

// The upload library's own texts, numbered by the library.
ZANVO_TEXT(IDS_FTP_CANNOT_READ_FILE, 3, "Cannot read the file %s.", "无法读取文件 %s.");
ZANVO_TEXT(IDS_FTP_ERROR_CAPTION, 17, "Zanvo FTP Error", "Zanvo FTP 错误");
ZANVO_TEXT(IDS_FTP_CONNECTION_OK, 18, "The connection works.", "连接正常");
// The text ends in a dash and a space, so whatever is joined to it follows without a further
// separator.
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
// The upload worker posts the same three states as numbers: -1 for queued, -2 for done and -3 for
// an error. Values from 0 up are bytes sent and need no word from here.
ZANVO_TEXT(IDS_FTP_STATE_QUEUED, 41, "Queued", "队列");
ZANVO_TEXT(IDS_FTP_STATE_DONE, 42, "Done", "完成");
ZANVO_TEXT(IDS_FTP_STATE_ERROR, 44, "Error", "错误");
ZANVO_TEXT(IDS_FTP_MODE_BINARY, 51, "B", "B");
ZANVO_TEXT(IDS_FTP_MODE_ASCII, 52, "A", "A");
ZANVO_TEXT(IDS_FTP_ALREADY_LISTED, 19, "The item is already in the list.", "项目已经存在于列表中.");
ZANVO_TEXT(IDS_FTP_COLUMN_PATH, 26, "Path", "路径");
ZANVO_TEXT(IDS_FTP_COLUMN_SOURCE, 40, "Source path", "源路径");
ZANVO_TEXT(IDS_FTP_NAME_NEEDED, 45, "Enter a site name before saving\nor choose an existing configuration.",
           "在保存前请输入一个站点名称\n或选择一个已经存在的配置.");
// The insert is the site's name, and the quotes around it belong to the text, so the name is
// passed bare. For a site named Main, the middle line reads "Main".
ZANVO_TEXT(IDS_FTP_DELETE_SITE, 46,
           "This operation deletes\r\nthe host configuration:\r\n\r\n\"%s\"\r\n\r\nAre you sure?",
           "这个操作将删除\r\n主机配置:\r\n\r\n\"%s\"\r\n\r\n你确定吗?");
// A file dialog filter: pairs of a label and its patterns, split by bars and closed by a double
// bar. Patterns within one pair are split by semicolons. Each text is written as two adjacent
// literals that the compiler joins, so the first has to end in a bar; without it the Flash pattern
// and the next label would run together.
ZANVO_TEXT(IDS_FTP_ADD_FILTER, 54,
           "All files (*.*)|*.*|Text files (*.txt)|*.txt|Html files (*.htm*)|*.htm*|Flash files (*.swf)|*.swf|"
           "Standard web server files|*.htm*;*.php;*.asp;*.swf;*.txt;*.png;*.jpg;*.jpeg||",
           "所有文件 (*.*)|*.*|文本文件 (*.txt)|*.txt|Html 文件 (*.htm*)|*.htm*|Flash 文件(*.swf)|*.swf|"
           "标准网页服务器文件|*.htm*;*.php;*.asp;*.swf;*.txt;*.png;*.jpg;*.jpeg||");
ZANVO_TEXT(IDS_FTP_TIP_REMOVE, 70, "Remove files from the upload list", "从上传列表中移除文件");
ZANVO_TEXT(IDS_FTP_TIP_ADD, 72, "Add files to the upload list", "添加文件到上传列表");
ZANVO_TEXT(IDS_FTP_TIP_UPLOAD, 75, "Upload the listed files to the remote folder", "上传列表中的文件到远程目录");
ZANVO_TEXT(IDS_FTP_TIP_CONFIGURE, 76, "Manage the site connection settings", "管理网站连接设置");
ZANVO_TEXT(IDS_FTP_UPLOADING, 0, "Uploading...", "正在上传...");
// Only an English text is given here, as for a few entries below.
ZANVO_TEXT(IDS_FTP_UPLOADING_TO, 0, "Uploading to %s...");
ZANVO_TEXT(IDS_FTP_PROCESSING, 0, "Processing:", "正在处理:");
ZANVO_TEXT(IDS_FTP_CANCEL, 0, "Cancel", "取消");
ZANVO_TEXT(IDS_FTP_WINDOW_TITLE, 0, "Zanvo FTP");
ZANVO_TEXT(IDS_FTP_SITES_GROUP, 0, "Site management", "站点管理");
ZANVO_TEXT(IDS_FTP_CONFIGURE, 0, "Configure...", "配置...");
ZANVO_TEXT(IDS_FTP_REMOTE_GROUP, 0, "Remote folder", "远程目录");
ZANVO_TEXT(IDS_FTP_LOCAL_GROUP, 0, "Local files to upload", "要上传的本地文件");
ZANVO_TEXT(IDS_FTP_UPLOAD, 0, "Upload", "上传");
ZANVO_TEXT(IDS_FTP_CLOSE, 0, "Close", "关闭");
ZANVO_TEXT(IDS_FTP_SITE_TITLE, 0, "Zanvo FTP - Site configuration", "Zanvo FTP - 站点配置");
ZANVO_TEXT(IDS_FTP_SITE_GROUP, 0, "Site", "站点");
ZANVO_TEXT(IDS_FTP_TEST, 0, "Test connection", "测试连接.");
// The ampersand marks the next letter as the keyboard shortcut. The Chinese text has no such
// letter of its own, so it adds S in brackets and both languages keep the same key.
ZANVO_TEXT(IDS_FTP_SAVE, 0, "&Save", "保存(&S)");
ZANVO_TEXT(IDS_FTP_SAVE_AS, 0, "Save &As...", "另存为(&A)...");
ZANVO_TEXT(IDS_FTP_DELETE, 0, "Delete", "删除");
ZANVO_TEXT(IDS_FTP_DETAILS_GROUP, 0, "Site details", "站点明细");
ZANVO_TEXT(IDS_FTP_HOST, 0, "Host", "主机");
ZANVO_TEXT(IDS_FTP_USER, 0, "User", "用户");
ZANVO_TEXT(IDS_FTP_PASSWORD, 0, "Password", "密码");
ZANVO_TEXT(IDS_FTP_PORT, 0, "Port", "端口");
ZANVO_TEXT(IDS_FTP_ANONYMOUS, 0, "Anonymous", "匿名");
ZANVO_TEXT(IDS_FTP_PASV, 0, "PASV mode", "PASV 模式");
ZANVO_TEXT(IDS_FTP_UPLOAD_TO, 0, "Upload to", "上传到");
ZANVO_TEXT(IDS_FTP_OK, 0, "OK", "确定");
ZANVO_TEXT(IDS_FTP_SAVE_TITLE, 0, "Save settings", "保存设置");
ZANVO_TEXT(IDS_FTP_SAVE_PROMPT, 0,
           "Enter below the name of the settings to save, or choose an existing configuration to overwrite.",
           "输入你下面要保存的设置的名称，或选择一个现有的配置并覆盖。");
ZANVO_TEXT(IDS_FTP_SAVE_PASSWORD, 0, "Save password", "保存密码");
ZANVO_TEXT(IDS_FTP_BAD_SITE_NAME, 0, "A site name may not hold a slash, a backslash or a line break.");
// The place marker is the %1 of QString::arg, not the %s of the other texts. Printf-style
// formatting would not fill it in.
ZANVO_TEXT(IDS_FTP_SITE_NOT_SAVED, 0, "The site '%1' could not be saved: the settings file cannot be written.");
ZANVO_TEXT(IDS_FTP_NO_FOLDER, 57, "The folder does not exist", "目录不存在");
ZANVO_TEXT(IDS_FTP_CONNECTION_FAILED, 58, "Connection failed", "连接失败");
ZANVO_TEXT(IDS_FTP_COLUMN_TYPE, 59, "Type", "类型");
ZANVO_TEXT(IDS_FTP_COLUMN_CREATED, 60, "Created", "已创建");
ZANVO_TEXT(IDS_FTP_COLUMN_TIME, 61, "Time", "时间");
ZANVO_TEXT(IDS_FTP_TIP_DELETE_REMOTE, 71, "Delete files or folders on the remote host", "从远程主机中删除文件或目录");
ZANVO_TEXT(IDS_FTP_TIP_NEW_FOLDER, 73, "Create a new remote folder", "创建新的远程目录");
ZANVO_TEXT(IDS_FTP_TIP_REFRESH, 74, "Refresh the remote folder list", "刷新远处目录列表");
// Lines of the upload log. Where a line names a failure, the last insert is the server's or the network's reason.
ZANVO_TEXT(IDS_FTP_LOG_NO_CWD, 62, "Cannot set CWD [%s] Ret=%s", "无法设置 CWD [%s] Ret=%s");
// Takes a string and then an integer, unlike the other lines with a Ret value, where that value is
// a string too.
ZANVO_TEXT(IDS_FTP_LOG_SET_CURRENT, 63, "SetCurrent %s Ret = %d");
ZANVO_TEXT(IDS_FTP_LOG_FOUND, 65, "Looking at file [%s]", "查找文件 [%s]");
ZANVO_TEXT(IDS_FTP_LOG_LISTING_ERROR, 66, "Error listing files [%s]", "查找文件错误 [%s]");
ZANVO_TEXT(IDS_FTP_LOG_NO_CONNECTION, 67, "Cannot connect to [%s]", "无法连接到 [%s]");
ZANVO_TEXT(IDS_FTP_LOG_DELETED, 68, "Deleted [%s]", "删除 [%s]");
ZANVO_TEXT(IDS_FTP_LOG_NOT_DELETED, 69, "Cannot delete [%s] error=%s", "无法删除 [%s] 错误=%s");
ZANVO_TEXT(IDS_FTP_LOG_NO_NEW_FOLDER, 79, "Cannot create folder [%s] Ret=%s", "无法创建目录r [%s] Ret=%s");
// The insert is one character, not a string: for a colon the text ends in [:].
ZANVO_TEXT(IDS_FTP_BAD_FOLDER_CHARACTER, 77, "The folder name holds a bad character [%c]", "目录名包含错误字符 [%c]");
ZANVO_TEXT(IDS_FTP_SELECT_TO_DELETE, 80, "Select the files to delete from the remote folder",
           "选择要从远程目录中删除的文件");
ZANVO_TEXT(IDS_FTP_FOLDER_NOT_EMPTY, 81, "Deleting the folder [%s]: check that it is empty",
           "在删除文件夹 [%s] 检查是否为空");
ZANVO_TEXT(IDS_FTP_REMOTE_CAPTION, 84, "Remote folder", "远程目录");
ZANVO_TEXT(IDS_FTP_REMOTE_NO_CONNECTION, 85, "Remote folder - cannot connect", "远程目录- 无法连接");
ZANVO_TEXT(IDS_FTP_CONNECT, 0, "Connect", "连接");
ZANVO_TEXT(IDS_FTP_NEW_FOLDER_TITLE, 0, "New folder", "新建文件夹");
ZANVO_TEXT(IDS_FTP_NEW_FOLDER_NAME, 0, "New folder name:", "新文件夹名:");

} // namespace zanvo
