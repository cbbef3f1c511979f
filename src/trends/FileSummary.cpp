/*
 * Summarises a daily readings file and re-reads chosen minutes of it. Extend passes the bytes past
 * readEnd through ForEachLine, folds each parsed row into its unit's minute bucket and notes in
 * starts where each run of rows of one minute begins. RangesOf later turns starts back into byte
 * ranges; BytesOfMinutes adds them up and ForEachReading reads them again, so both speak of the
 * same bytes. Extend has to come first, as kind, starts and readEnd are its work.
 */
#include "trends/FileSummary.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "csv/CsvText.h"

namespace kalvio::trends {

namespace {

constexpr std::size_t kChunk = std::size_t(1) << 20;  // read at a time, between looks at the run flag

struct LinesRead {
    bool stopped = false;   // the run flag was cleared
    std::uint64_t end = 0;  // past the last whole line handed on
};

// Hands on each whole line of the file's bytes [begin, end) (without its line break)
// with its offset; `line` returns false to take no more. A file that cannot be read
// yields nothing, to be read the next time.
LinesRead ForEachLine(std::ifstream& in, std::uint64_t begin, std::uint64_t end, const std::atomic<bool>& run,
                      const std::function<void(std::uint64_t)>& read,
                      const std::function<bool(std::string_view, std::uint64_t)>& line) {
    LinesRead result{false, begin};
    // One stream serves several ranges, and a read that met the file's end leaves its fail bit
    // set, which would make the seek fail.
    in.clear();
    if (!in.seekg(static_cast<std::streamoff>(begin))) return result;
    std::string buffer;  // a line cut by the chunk's end, then the next chunk
    std::uint64_t bufferAt = begin, got = 0;
    // bufferAt is the file offset of the buffer's first byte, so this sum is the next byte to
    // read.
    while (bufferAt + buffer.size() < end) {
        if (!run) return {true, result.end};
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, end - bufferAt - buffer.size()));
        const std::size_t kept = buffer.size();
        buffer.resize(kept + want);
        in.read(buffer.data() + kept, static_cast<std::streamsize>(want));
        const auto n = static_cast<std::size_t>(in.gcount());
        // A short read must be trimmed, or the zero bytes added by the resize would be taken for
        // text.
        buffer.resize(kept + n);
        got += n;
        if (read) read(got);
        std::size_t start = 0;
        for (std::size_t stop; (stop = buffer.find('\n', start)) != std::string::npos; start = stop + 1) {
            // The view points into the buffer and holds only during the call. A refused line is
            // not counted as taken in: the returned end is that line's own offset.
            if (!line(std::string_view(buffer).substr(start, stop - start), bufferAt + start))
                return {false, bufferAt + start};
            result.end = bufferAt + stop + 1;
        }
        // Keeps the cut line for the next chunk. With "a\nbc" read at offset 100, "a" is handed
        // on, end becomes 102, and "bc" stays with bufferAt 102.
        buffer.erase(0, start);
        bufferAt += start;
        if (n < want) break;  // the file ends before `end`
    }
    return result;
}

// The unit's buckets, the bucket of `minute` among them.
FileSummary::Bucket& BucketOf(std::vector<FileSummary::Bucket>& buckets, Millis minute) {
    // Rows mostly come in time order, so the last bucket is tried before any search. The returned
    // reference holds only until the next insertion.
    if (buckets.empty() || buckets.back().minute < minute) return buckets.emplace_back(FileSummary::Bucket{minute, {}});
    if (buckets.back().minute == minute) return buckets.back();
    // Out of order: the PC's clock was set back.
    const auto at = std::lower_bound(buckets.begin(), buckets.end(), minute,
                                     [](const FileSummary::Bucket& b, Millis m) { return b.minute < m; });
    if (at != buckets.end() && at->minute == minute) return *at;
    // Inserting in place keeps the buckets sorted by minute, which the binary searches over them
    // rely on.
    return *buckets.insert(at, FileSummary::Bucket{minute, {}});
}

}  // namespace

bool Extend(FileSummary& summary, const std::atomic<bool>& run, const std::function<void(std::uint64_t)>& read) {
    if (summary.foreign) return true;
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(summary.path, ec);
    // True here means only that the read was not stopped; a file whose size cannot be had is left
    // as it was.
    if (ec || size <= summary.readEnd) return true;
    // Saves a map lookup while rows of one unit follow each other. Map elements stay where they
    // are when other units are added, so the pointer stays good.
    std::vector<FileSummary::Bucket>* buckets = nullptr;  // of the unit of the row before
    UnitKey unit{summary.stem, 0, 0};
    // Binary, so that offsets counted in the buffer are also positions in the file.
    std::ifstream in(summary.path, std::ios::binary);
    const LinesRead done =
        ForEachLine(in, summary.readEnd, size, run, read, [&](std::string_view line, std::uint64_t offset) {
            if (!summary.kind) {
                const std::string_view bom = csv::text::kByteOrderMark;
                // The mark stands only at the file's very start and has to go before the header is
                // compared.
                if (offset == 0 && line.substr(0, bom.size()) == bom) line.remove_prefix(bom.size());
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                summary.kind = rows::KindOf(line);
                summary.foreign = !summary.kind;
                return !summary.foreign;
            }
            const auto reading = rows::Parse(*summary.kind, line);
            if (!reading) {
                // No start is noted for such a line, so its bytes fall into the range of the
                // minute before it.
                ++summary.damaged;
                return true;
            }
            const Millis minute = FileSummary::MinuteOf(reading->time);
            // Kept in file order, not sorted: rows of minutes 10, 11 and 10 again give three
            // entries.
            if (summary.starts.empty() || summary.starts.back().minute != minute)
                summary.starts.push_back({minute, offset});
            if (!buckets || reading->cell != unit.cell || reading->unitId != unit.unitId) {
                unit.cell = reading->cell;
                unit.unitId = reading->unitId;
                buckets = &summary.units[unit];
            }
            // The bucket is made even for a row with the link lost; if no other row fills it, it
            // stays at 0 rows, a gap.
            Column& column = BucketOf(*buckets, minute).column;
            if (!reading->linkLost)
                column.Add(reading->time, reading->concentration, reading->threshold1, reading->threshold2);
            return true;
        });
    // The buckets may already hold rows past the old readEnd, so extending this summary again
    // would fold them twice.
    if (done.stopped) return false;
    summary.readEnd = done.end;
    return true;
}

namespace {

struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The file's bytes holding `minutes`, adjacent ones joined.
std::vector<ByteRange> RangesOf(const FileSummary& summary, const std::vector<Millis>& minutes) {
    std::vector<ByteRange> ranges;
    const auto& starts = summary.starts;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (!std::binary_search(minutes.begin(), minutes.end(), starts[i].minute)) continue;
        // A run ends where the next begins, the last one at readEnd. With starts 10 at 50, 11 at
        // 90, 12 at 130 and readEnd 170, minutes 10 and 11 join into [50, 130), while 10 and 12
        // give [50, 90) and [130, 170).
        const std::uint64_t end = i + 1 < starts.size() ? starts[i + 1].offset : summary.readEnd;
        if (!ranges.empty() && ranges.back().end == starts[i].offset)
            ranges.back().end = end;
        else
            ranges.push_back({starts[i].offset, end});
    }
    return ranges;
}

}  // namespace

std::uint64_t BytesOfMinutes(const FileSummary& summary, const std::vector<Millis>& minutes) {
    std::uint64_t bytes = 0;
    for (const ByteRange& range : RangesOf(summary, minutes)) bytes += range.end - range.begin;
    return bytes;
}

bool ForEachReading(const FileSummary& summary, const std::vector<Millis>& minutes, const std::atomic<bool>& run,
                    const std::function<void(std::uint64_t)>& read,
                    const std::function<void(const UnitKey&, const rows::Reading&)>& reading) {
    if (!summary.kind) return true;
    UnitKey unit{summary.stem, 0, 0};
    std::uint64_t before = 0;
    const std::vector<ByteRange> ranges = RangesOf(summary, minutes);
    if (ranges.empty()) return true;
    std::ifstream in(summary.path, std::ios::binary);
    for (const ByteRange& range : ranges) {
        // The ranges begin at a row and end past a line break, so no row is cut. ForEachLine
        // counts from zero for each range, hence `before`.
        const LinesRead done = ForEachLine(
            in, range.begin, range.end, run, [&](std::uint64_t bytes) { read(before + bytes); },
            [&](std::string_view line, std::uint64_t) {
                if (const auto row = rows::Parse(*summary.kind, line)) {
                    unit.cell = row->cell;
                    unit.unitId = row->unitId;
                    reading(unit, *row);
                }
                return true;
            });
        if (done.stopped) return false;
        before += range.end - range.begin;
    }
    return true;
}

}  // namespace kalvio::trends
