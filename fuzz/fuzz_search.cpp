// Fuzzes search matching: train names and numbers, station and airport names from the input,
// and queries cut from it, through folding, the candidate list and the ranking.
#include "search/searchindex.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace mapdata;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first half holds the index entries and frames, the second the query as UTF-8.
    const qsizetype half = bytes.size() / 2;
    std::vector<TrainIndexEntry> index(1);
    std::vector<FrameRecord> stations(1), airports(1);
    for (qsizetype o = 0; o + TrainIndexEntry::kLength <= half; o += TrainIndexEntry::kLength) {
        index.push_back(TrainIndexEntry::read(Record(bytes, o, TrainIndexEntry::kLength)));
        if (o + FrameRecord::kLength <= half) {
            const FrameRecord f = FrameRecord::read(Record(bytes, o, FrameRecord::kLength));
            (o / TrainIndexEntry::kLength % 2 ? stations : airports).push_back(f);
        }
    }
    const QString query = QString::fromUtf8(bytes.mid(half));
    (void)search::fold(query);
    const std::vector<search::Candidate> candidates =
        search::buildCandidates(index, stations, airports);
    for (std::size_t limit : {std::size_t(0), std::size_t(3), std::size_t(100)}) {
        const std::vector<int> found = search::findMatches(candidates, query, limit);
        if (found.size() > limit)
            __builtin_trap();
        for (int i : found)
            if (i < 0 || std::size_t(i) >= candidates.size())
                __builtin_trap();
    }
    // Every prefix of the query, as typing it key by key asks.
    for (qsizetype n = 1; n < std::min<qsizetype>(query.size(), 8); ++n)
        (void)search::findMatches(candidates, query.left(n));
    return 0;
}
