/*
 * Shows the link traffic in a list and saves it as text and as a capture. Each timer tick takes
 * the frames from `next_` on, builds a new FrameRows out of the old one and gives it to the list.
 * The list, `rows_` and `next_` describe the same frames, so whatever changes one of them has to
 * keep the others in step.
 */
#include "monitor/TrafficMonitor.h"

#include <string>
#include <vector>

#include "link/TrafficTap.h"
#include "monitor/Capture.h"
#include "monitor/FrameText.h"
#include "monitor/TextFile.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"
#include "platform/UserFolders.h"
#include "resources/Resources.h"
#include "resources/ids/TrafficMonitorIds.h"
#include "language/Language.h"

namespace kalvio::monitor {

using namespace ids::traffic_monitor;

namespace {

constexpr int kColumns = 5;
constexpr std::size_t kPathChars = 4096;

std::string DefaultPath() { return platform::PathText(platform::DocumentsRoot() / CTrafficMonitor::kDefaultFile); }

}  // namespace

CTrafficMonitor::CTrafficMonitor() : Dialog(resources::DialogTemplateById(kTemplate)) { link::Traffic().Listen(); }

CTrafficMonitor::~CTrafficMonitor() { link::Traffic().Stop(); }

void CTrafficMonitor::OnInitDialog() {
    // Whole-number shares of the list's width: 630 gives 70, 70, 45 and 220, and the decoded
    // column gets 210 after 15 are held back.
    const int width = ControlRect(kList).Width();
    const int time = width / 9, direction = width / 9, transport = width / 14, bytes = 7 * width / 20;
    // The decoded line takes the rest, less room for the vertical scroll bar.
    const int decoded = width - time - direction - transport - bytes - width / 40;
    SetColumns(kList, {{"Время", time},
                       {"Направление", direction},
                       {"Канал", transport},
                       {"Байты", bytes},
                       {"Расшифровка", decoded}});
    SetText(kFileField, DefaultPath());
    SetTimer(kRefreshTimer, kRefreshMs);
}

void CTrafficMonitor::OnCommand(int id) {
    switch (id) {
        case kPause: TogglePause(); break;
        case kClear: Clear(); break;
        case kSave: Save(); break;
        default: break;
    }
}

// The timer goes on while paused; such ticks take nothing, so `next_` stays where the pause began.
void CTrafficMonitor::OnTimer(int timerId) {
    if (timerId == kRefreshTimer && !paused_) ShowNewFrames();
}

void CTrafficMonitor::ShowNewFrames() {
    std::vector<link::TrafficFrame> frames = link::Traffic().Take(next_);
    if (frames.empty()) return;
    rows_ = FrameRows::Extended(rows_, frames, link::TrafficTap::kRingSize);
    // The row the user chose stays chosen while it is kept.
    const int chosen = Selection(kList) - static_cast<int>(rows_->Dropped());
    // Row 5 with 3 rows dropped becomes row 2. A chosen row that was itself dropped gives a
    // negative index, which names no row.
    SetRowSource(kList, rows_, chosen);
}

void CTrafficMonitor::TogglePause() {
    paused_ = !paused_;
    SetText(kPause, paused_ ? kResumeText : kPauseText);
    // What came while paused is shown at once, as far as the ring still holds it.
    if (!paused_) ShowNewFrames();
}

void CTrafficMonitor::Clear() {
    link::Traffic().Clear();
    // The frames returned are thrown away: the call is made for its effect on `next_`. `rows_` has
    // to go as well, or the next refresh would extend it and bring the cleared frames back.
    link::Traffic().Take(next_);
    DeleteAllRows(kList);
    rows_.reset();
}

void CTrafficMonitor::Save() {
    // What the list shows, in its order: paused, that is what the user looked at.
    std::vector<std::string> lines;
    const int rows = RowCount(kList);
    lines.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::string line = Cell(kList, r, 0);
        for (int c = 1; c < kColumns; ++c) line += '\t' + Cell(kList, r, c);
        lines.push_back(std::move(line));
    }
    const std::string path = FieldText(kFileField, kPathChars);
    std::string error;
    const std::string capture = CapturePathBeside(path);
    // The capture is tried only after the text was written; if it then fails, the text file stays
    // and the message names the capture. While `rows_` is null the capture gets an empty list.
    if (!WriteLines(path, lines, error)) {
        platform::ShowMessage(language::Tr(kNotSaved) + path + ": " + error);
    } else if (!WriteCapture(capture, rows_ ? rows_->Frames() : std::vector<link::TrafficFrame>(), error)) {
        platform::ShowMessage(language::Tr(kNotSaved) + capture + ": " + error);
    } else {
        SetText(kCaptureText, language::Tr(kCaptureShown) + capture);
        platform::ShowInformation(language::Tr(kSaved) + path + language::Tr(kCaptureSaved) + capture);
    }
}

}  // namespace kalvio::monitor
