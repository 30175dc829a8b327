// Saving a chart's texts as an HTML page or a text file: the save dialog,
// its filters, and the one step from the user's choice to the file written,
// shared by the main window's 儲存星盤 and the chart windows' Ctrl+S.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/chart_files.h"
#include "core/chart_texts.h"
#include "core/request.h"

namespace ziwei {

// The file the user chose in the save dialog, with the format of the filter
// that was selected when the dialog closed.
struct TSaveChoice {
    QString FileName;
    ChartFormat Format = ChartFormat::Html;
};

// Asks the user where to save a chart; nothing when the user cancelled.
using TAskSaveFile = std::function<std::optional<TSaveChoice>(QWidget& owner)>;

// The save dialog's title and filters.
inline constexpr std::string_view SaveDialogTitle = "Save As";
inline constexpr std::string_view HtmlFilter = "Html files(*.htm;*.html)";
inline constexpr std::string_view TextFilter = "Text files(*.txt)";
// What a window says after a chart was saved, before the file's name.
inline constexpr std::string_view SavedText = "成功儲存星盤: ";

// The non-native save-file dialog: title "Save As", the HTML and text
// filters (HTML selected first), default suffix "htm" and a confirmation
// before an existing file is overwritten.
std::optional<TSaveChoice> AskSaveFileWithDialog(QWidget& owner);
// The same dialog with the text filter selected first and suffix "txt".
std::optional<TSaveChoice> AskTextFileWithDialog(QWidget& owner);

// How a save ended: the file written (its full name), cancelled in a dialog,
// or failed with the reason shown in a message box.
struct TSaveResult {
    enum Kind { Saved, Cancelled, Failed } Outcome = Cancelled;
    std::string Name;
};

// Asks with `ask` where to save, gives the name the format's extension
// (asking again before another existing file is replaced), and writes the
// chart's file in Big5 so that a failure leaves an earlier file as it was.
TSaveResult SaveChartFile(QWidget& owner, const TAskSaveFile& ask, const TChartTexts& texts, const TChartRequest& req);

}  // namespace ziwei
