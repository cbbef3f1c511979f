/*
 * Drives a window that reads stored readings for a period and draws them as curves. Commands
 * settle a period and a view inside it, then reach Read, which runs the file work on reader_,
 * waits, and only then replaces the shown state and calls Draw. Zooming and scrolling pass through
 * MoveView, which keeps the view inside the period. Draw leaves top_ behind for OnDoubleClick,
 * which must map rows on the scale of the picture. The summaries in files_ feed the next read, so
 * they have to belong to the current folder_.
 */
#include "trendview/TrendsDlg.h"

#include <algorithm>
#include <cstdlib>

#include "csv/CsvText.h"
#include "platform/LocalTime.h"
#include "platform/MessageSink.h"
#include "platform/PathText.h"
#include "platform/ReplaceFile.h"
#include "platform/WallClock.h"
#include "ui/Backend.h"
#include "ui/PngFile.h"
#include "readings/ConsoleLog.h"
#include "resources/Resources.h"
#include "trends/TimeMarks.h"
#include "trends/TrendExport.h"
#include "trends/TrendRows.h"
#include "trendview/TrendPlot.h"

namespace kalvio::trendview {

using namespace ids::trends_window;
using trends::Millis;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCsvFilter = "CSV (*.csv)";
constexpr const char* kPngFilter = "PNG (*.png)";
// Zooming in stops at this length; a period that is itself shorter is shown whole, see MoveView.
constexpr Millis kShortestView = 2 * trends::kMinute;
constexpr Millis kScrollUnit = trends::kSecond;  // a scroll bar's position counts seconds
constexpr int kLineSteps = 10;                   // a scroll arrow moves a tenth of the view

// The local midnight that starts `day` ("YYYY-MM-DD").
Millis LocalDayStart(const std::string& day) {
    const Millis utc = trends::rows::ParseDay(day).value_or(0);
    // The offset in force at the local midnight, found from the offset near it.
    const auto offsetAt = [](Millis time) {
        return platform::ToLocalTime(static_cast<std::time_t>(trends::FloorDiv(time, trends::kSecond)))
                   .utcOffsetSeconds *
               trends::kSecond;
    };
    // The first lookup takes the offset at UTC midnight, the second the offset at the instant that
    // gives. With +3 hours, 2026-12-15 starts at 21:00 UTC on the 14th. The second lookup matters
    // when the clocks change between those two instants.
    return utc - offsetAt(utc - offsetAt(utc));
}

std::string NextDay(const std::string& day) {
    // Aims at noon of the following day: 2026-12-15 gives 2026-12-16 12:00 UTC. Noon leaves twelve
    // hours on either side, so a smaller shift to local time cannot move the stamp to another
    // date. The cut below keeps as many characters as `day` has.
    const Millis noon = trends::rows::ParseDay(day).value_or(0) + trends::kDay + 12 * trends::kHour;
    return csv::text::DayStamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(noon)))
        .substr(0, day.size());
}

}  // namespace

CTrendsDlg::CTrendsDlg(fs::path folder)
    : Dialog(resources::DialogTemplateById(kTemplate)), folder_(std::move(folder)) {}

// A running job holds `this` through its progress callback and may hold a pointer into files_, so
// it is stopped while both still exist.
CTrendsDlg::~CTrendsDlg() { reader_.Stop(); }

void CTrendsDlg::OnInitDialog() {
    const std::string today = csv::text::DayStamp(platform::WallNow());
    SetText(kFrom, today);
    SetText(kTo, today);
    SetText(kFolder, platform::PathText(folder_));
    SetText(kCursor, kCursorHint);
    SetColumns(kChosen, {{kChosenColumn, ControlRect(kChosen).Width() - 4}});
    ShowChosen();
    // The units are known only from a read, so the list starts without names and Read fills it.
    unitChoice_.Show(*this, {});
    if (Span period; ReadPeriod(period)) Read(period, period);
}

void CTrendsDlg::OnCommand(int id) {
    switch (id) {
        case kShow:
            if (Span period; ReadPeriod(period)) Read(period, period);
            return;
        case kChooseFolder: {
            const auto chosen = kalvio::ui::CurrentBackend().ChoosePath(
                {kalvio::ui::PathRequest::Kind::Folder, kFolderCaption, folder_, {}});
            if (!chosen) return;
            folder_ = *chosen;
            files_.reset();   // summaries of another folder's files
            chosen_.clear();  // units of another folder's files
            ShowChosen();
            SetText(kFolder, platform::PathText(folder_));
            if (Span period; ReadPeriod(period)) Read(period, period);
            return;
        }
        case kAdd: return AddUnits();
        case kRemove: return RemoveUnit();
        case kZoomIn: {
            const Millis centre = view_.from + view_.Length() / 2;
            // A quarter of the length on each side of the centre halves the view: 8 minutes become
            // 4. From 3 minutes the lower bound takes over, one minute each side, and the view
            // becomes 2 minutes.
            const Millis half = std::max(view_.Length() / 4, kShortestView / 2);
            return MoveView({centre - half, centre + half});
        }
        case kZoomOut: {
            const Millis centre = view_.from + view_.Length() / 2;
            // Doubles the view about its centre. The result may reach past the period; MoveView
            // brings it back.
            return MoveView({centre - view_.Length(), centre + view_.Length()});
        }
        case kWholePeriod: return MoveView(period_);
        case kExportPng: {
            // The picture as shown when asked, whatever a later read draws.
            const kalvio::ui::Image shown = ImageOf(kPlot);
            return Export(kPngFilter, ".png",
                          [shown](const fs::path& file) { return kalvio::ui::SavePng(shown, file); });
        }
        case kExportCsv: {
            // The table is made before the path is asked for, and the callback keeps its own copy,
            // so the file holds the series as they were at the command.
            const std::string table = trends::ExportText(series_);
            return Export(kCsvFilter, ".csv", [table](const fs::path& file) {
                return platform::ReplaceFile(file, table, platform::FileAccess::Document).error;
            });
        }
        default: return;
    }
}

void CTrendsDlg::OnCancel() {
    // This is the flag a running read is handed as `run`, so the read can notice that the window
    // is closing.
    reader_.ClearRunFlag();
    EndDialog(kalvio::ui::kIdCancel);
}

bool CTrendsDlg::ReadPeriod(Span& period) {
    std::string from, to;
    if (!journalview::ReadPeriod(*this, kFrom, kTo, from, to)) return false;
    // One date alone stands for that single day, and two empty fields stand for today. The order
    // matters: `to` is filled first, so `from` can then copy it.
    if (to.empty()) to = from.empty() ? csv::text::DayStamp(platform::WallNow()) : from;
    if (from.empty()) from = to;
    // The end is the midnight after the last day, so 14 to 15 covers two whole days. Both ends are
    // looked up as local midnights, which gives a day with a clock change its real length.
    period = {LocalDayStart(from), LocalDayStart(NextDay(to))};
    return true;
}

void CTrendsDlg::ReadAgain() {
    Span period;
    if (!ReadPeriod(period)) return;
    // Without files_ there is no drawn view to keep, as after a folder that was not found, and the
    // whole period is read.
    const bool shown = files_ && period.from == period_.from && period.to == period_.to;
    Read(period, shown ? view_ : period);
}

void CTrendsDlg::AddUnits() {
    const std::string picked = unitChoice_.Chosen(*this);
    for (const auto& unit : units_)
        if ((picked.empty() || UnitLabel(unit) == picked) &&
            std::find(chosen_.begin(), chosen_.end(), unit) == chosen_.end())
            chosen_.push_back(unit);
    ShowChosen();
    ReadAgain();
}

void CTrendsDlg::RemoveUnit() {
    const int row = Selection(kChosen);
    // ShowChosen lists the units in the order of chosen_, so a row number is also an index into
    // it. With no row selected nothing is removed or read.
    if (row < 0 || row >= static_cast<int>(chosen_.size())) return;
    chosen_.erase(chosen_.begin() + row);
    ShowChosen();
    ReadAgain();
}

void CTrendsDlg::ShowChosen() {
    std::vector<std::vector<std::string>> rows;
    for (const auto& unit : chosen_) rows.push_back({UnitLabel(unit)});
    DeleteAllRows(kChosen);
    AppendRows(kChosen, std::move(rows), chosen_.size());
    Enable(kRemove, !chosen_.empty());
}

void CTrendsDlg::MoveView(Span view) {
    if (!files_) return;
    // The lower bound is cut to the period's length, because clamp needs its lower bound no higher
    // than its upper one. Zooming out from 03:00-21:00 of a one-day period asks for 36 hours from
    // 06:00 the day before; the length becomes 24 hours and the start returns to midnight.
    const Millis length = std::clamp(view.Length(), std::min(kShortestView, period_.Length()), period_.Length());
    view.from = std::clamp(view.from, period_.from, period_.to - length);
    view.to = view.from + length;
    // Scrolling on at either end of the period leaves the view unchanged and costs no read.
    if (view.from == view_.from && view.to == view_.to) return;
    Read(period_, view);
}

void CTrendsDlg::Read(Span period, Span view) {
    // The cursor is a pixel column of the old view and would point at another time in the new one.
    cursorX_.reset();
    SetText(kCursor, kCursorHint);
    // A missing folder clears the summaries and series but still takes over the period and view,
    // so the plot is drawn empty over the right dates.
    if (!fs::is_directory(folder_)) {
        files_.reset();
        series_.clear();
        readings_ = 0;
        period_ = period;
        view_ = view;
        SetText(kStatus, kNoFolder + platform::PathText(folder_));
        return Draw();
    }
    // The plot's width goes into the request because DrawPlot pairs one column of a series with
    // one pixel.
    trends::TrendRequest request{folder_, view.from, view.to, ControlRect(kPlot).Width(), {}};
    // "All units" asks the files which they hold; so does a unit no longer listed.
    const std::string unitShown = unitChoice_.Chosen(*this);
    for (const auto& unit : units_)
        if (UnitLabel(unit) == unitShown) request.units = {unit};
    // The units added to the list win over the drop-down's choice; with neither, the request names
    // no units and `all` holds.
    if (!chosen_.empty()) request.units = chosen_;
    const bool all = request.units.empty();
    SetText(kStatus, std::string(kReading) + "0 %");
    // Shared by this function and the job, so the result has an owner on both sides of the wait.
    auto read = std::make_shared<std::optional<trends::TrendView>>();
    // Points into files_ while the job runs, which is why files_ may be replaced only after Await.
    const trends::TrendFiles* previous = files_ ? &*files_ : nullptr;
    const auto progress = [this](int percent) { SetText(kStatus, kReading + std::to_string(percent) + " %"); };
    // Nothing changes until the read is done: a scroll served while it runs starts none
    // and leaves the view as drawn.
    const bool done = reader_.Start([request, previous, all, read, progress](const std::atomic<bool>& run) mutable {
        *read = trends::Read(request, previous, run, progress);
        // With no units named, the first pass finds out which units the files hold, and the second
        // reads the same view for them, with the first pass's summaries as its previous ones.
        if (!all || !*read) return;
        request.units = (*read)->files.Units();
        *read = trends::Read(request, &(*read)->files, run, progress);
    }) && reader_.Await();
    // A read that was refused or gave no result leaves the period, view, summaries and series as
    // they were.
    if (!done || !*read) return;
    period_ = period;
    view_ = view;
    files_ = std::move((*read)->files);
    series_ = std::move((*read)->series);
    units_ = files_->Units();
    std::vector<std::string> names;
    for (const auto& unit : units_) names.push_back(UnitLabel(unit));
    unitChoice_.Show(*this, std::move(names));
    readings_ = 0;
    for (const auto& s : series_)
        for (const auto& c : s.columns) readings_ += c.rows;
    std::string status = readings_ ? kShown + std::to_string(series_.size()) + kReadings + std::to_string(readings_)
                                   : std::string(kEmpty);
    if (files_->Damaged()) status += journalview::kUnreadable + std::to_string(files_->Damaged());
    SetText(kStatus, status);
    Draw();
}

void CTrendsDlg::Draw() {
    const kalvio::ui::Rect plot = ControlRect(kPlot);
    // Kept in a member because OnDoubleClick compares the clicked row with RowOf on this same
    // scale.
    top_ = ValueTop(series_);
    const auto marks = trends::TimeMarks(view_.from, view_.to, kTimeLabelCount);
    SetImage(kPlot,
             DrawPlot(series_, marks, view_.from, view_.to, top_, {0, 0, plot.Width(), plot.Height()}, cursorX_));
    // The axes' labels.
    const kalvio::ui::Rect valueModel = ControlRect(kValueLabels[0]);
    for (int i = 0; i < kValueLabelCount; ++i) {
        // The labels run from top_ at the first down to 0 at the last: five of them under a top of
        // 20 would read 20, 15, 10, 5, 0.
        const int row = plot.top + RowOf(top_ * static_cast<float>(kValueLabelCount - 1 - i) / (kValueLabelCount - 1),
                                         top_, plot.Height());
        // A label may stick out by half its height above or below the plot, which keeps it centred
        // on its row at both ends.
        const int top = std::clamp(row - valueModel.Height() / 2, plot.top - valueModel.Height() / 2,
                                   plot.bottom - valueModel.Height() / 2);
        MoveControl(kValueLabels[i], {valueModel.left, top, valueModel.right, top + valueModel.Height()});
        SetText(kValueLabels[i],
                ValueText(top_ * static_cast<float>(kValueLabelCount - 1 - i) / (kValueLabelCount - 1)));
    }
    const kalvio::ui::Rect timeModel = ControlRect(kTimeLabels[0]);
    for (int i = 0; i < kTimeLabelCount; ++i) {
        const bool shown = i < static_cast<int>(marks.size());
        Show(kTimeLabels[i], shown);
        if (!shown) continue;
        const auto& mark = marks[static_cast<std::size_t>(i)];
        // Centred on its mark, the last one kept inside the window.
        const int left =
            std::min(plot.left + XOf(mark.time, view_.from, view_.to, plot.Width()) - timeModel.Width() / 2,
                     ClientRect().right - timeModel.Width());
        MoveControl(kTimeLabels[i], {left, timeModel.top, left + timeModel.Width(), timeModel.bottom});
        SetText(kTimeLabels[i], mark.label);
    }
    std::string legend;
    // The index picks the colour name just as it picks the curve's colour in DrawPlot, so both
    // must walk series_ in the same order.
    for (std::size_t i = 0; i < series_.size(); ++i)
        legend += (i ? "; " : "") + std::string(CurveOf(i).name) + " - " + UnitLabel(series_[i].unit);
    SetText(kLegend, legend);
    // The bar counts seconds from the period's start: a one-day period has a range of 86400, and a
    // two-hour view a page of 7200. The range is kept at 1 or more for a period under a second.
    const Millis length = std::max<Millis>(period_.Length() / kScrollUnit, 1);
    SetScrollInfo(kScroll, {0, static_cast<int>(length), static_cast<int>(view_.Length() / kScrollUnit),
                            static_cast<int>((view_.from - period_.from) / kScrollUnit)});
    // Nothing to zoom into or save until something is drawn.
    for (const int id : {kZoomIn, kZoomOut, kWholePeriod, kExportPng, kExportCsv}) Enable(id, readings_ > 0);
}

void CTrendsDlg::OnDoubleClick(int x, int y) {
    const kalvio::ui::Rect plot = ControlRect(kPlot);
    if (x < plot.left || x >= plot.right || y < plot.top || y >= plot.bottom || series_.empty()) return;
    const auto column = static_cast<std::size_t>(x - plot.left);
    // The unit whose reading there lies nearest the row clicked.
    const trends::Series* nearest = nullptr;
    int distance = 0;
    for (const auto& s : series_) {
        if (column >= s.columns.size() || !s.columns[column].rows) continue;
        // RowOf counts from the plot's top edge while y counts from the window's, hence the added
        // plot.top. On equal distances the earlier series stays.
        const int d = std::abs(plot.top + RowOf(s.columns[column].last, top_, plot.Height()) - y);
        if (!nearest || d < distance) nearest = &s, distance = d;
    }
    // Set even where no unit has a reading, so the line still marks the place clicked.
    cursorX_ = x - plot.left;
    if (!nearest) {
        SetText(kCursor, kNothingThere);
    } else {
        const trends::Column& c = nearest->columns[column];
        std::string text = trends::CursorTime(c.lastTime) + "   " + UnitLabel(nearest->unit) + ": " + ValueText(c.last);
        if (c.rows > 1) text += " (мин. " + ValueText(c.min) + ", макс. " + ValueText(c.max) + ")";
        SetText(kCursor, text + "; пороги " + ValueText(c.threshold1) + " и " + ValueText(c.threshold2));
    }
    // Redraws from series_ as already read; no file is opened for a cursor.
    Draw();
}

void CTrendsDlg::OnScroll(int id, kalvio::ui::ScrollRequest request, int thumbPosition) {
    using kalvio::ui::ScrollRequest;
    if (id != kScroll) return;
    const Millis length = view_.Length();
    Millis from = view_.from;
    switch (request) {
        case ScrollRequest::LineLeft: from -= length / kLineSteps; break;
        case ScrollRequest::LineRight: from += length / kLineSteps; break;
        case ScrollRequest::PageLeft: from -= length; break;
        case ScrollRequest::PageRight: from += length; break;
        case ScrollRequest::ThumbPosition:
        // The inverse of the position Draw sets: a thumb at 7200 starts the view two hours into
        // the period.
        case ScrollRequest::ThumbTrack: from = period_.from + thumbPosition * kScrollUnit; break;
        case ScrollRequest::Left: from = period_.from; break;
        case ScrollRequest::Right: from = period_.to - length; break;
        case ScrollRequest::EndScroll: return;
    }
    // Steps may overshoot either end here, since MoveView moves the start back inside and keeps
    // the length.
    MoveView({from, from + length});
}

void CTrendsDlg::Export(const char* filter, const char* extension, const std::function<int(const fs::path&)>& write) {
    const auto chosen =
        kalvio::ui::CurrentBackend().ChoosePath({kalvio::ui::PathRequest::Kind::SaveFile, kExportCaption,
                                                 folder_ / (std::string("kalvio-trend") + extension), filter});
    if (!chosen) return;
    fs::path file = *chosen;
    // The extension is added, not exchanged, so "week.1" becomes "week.1.png" and the name typed
    // is kept whole.
    if (file.extension() != extension) file += extension;
    if (const int error = write(file))
        platform::ShowMessage(readings::FileFailureMessage(kNotExported, file, error));
    else
        platform::ShowInformation(kExported + platform::PathText(file));
}

std::string CTrendsDlg::UnitLabel(const trends::UnitKey& unit) const {
    // A unit with cell 0 is named by its stem alone. Read and AddUnits find the chosen unit by
    // comparing these labels with the drop-down's text, so the list and the comparison must both
    // use this function.
    if (!unit.cell) return unit.stem;
    return unit.stem + ", канал " + std::to_string(unit.cell) + ", ID " + std::to_string(unit.unitId);
}

}  // namespace kalvio::trendview
