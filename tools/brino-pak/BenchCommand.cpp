// brino-pak bench: how fast the launcher's own decoders turn an archive's
// entries into pixels, beside memcpy of the same bytes into the same blocks
// in the same run, so that an author can choose a method on this machine.
//
// Every entry is read once; each gets its own output block, all alive
// together as the launcher's frames are, and a first round touches them all,
// so the timed rounds measure decoding into memory that is out of cache but
// no longer fresh. Entries that do not decode completely are skipped.
// Decoding and memcpy take turns in every round; the figures are medians
// over the rounds, the ratio the median of each round's ratio
// (PairedRounds.h).
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/EntryRange.h"
#include "tools/brino-pak/PairedRounds.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pakcmd {

namespace {

struct BenchEntry {
    PakEntryHeader header;
    std::vector<BYTE> packed;
    std::vector<BYTE> out;      // the block the launcher's decoder writes
    std::vector<BYTE> expected; // the same bytes, the source of memcpy
};

struct MethodTimes {
    unsigned long entries = 0;
    double bytes = 0;
    CPairedRounds rounds; // A: decoding, B: memcpy
};

void Decode(BenchEntry& e) {
    PakDecodeChecked(e.header.bMethod, e.packed.data(), e.out.data(), e.header.dwPackedSize,
                     e.header.dwUnpackedSize);
}

} // namespace

int RunBench(int argc, char** argv) {
    CEntryRange range;
    std::string repeatText = "5";
    unsigned long repeat = 0;
    const int status = range.ReadArgsAndOpen(
        "bench", argc, argv,
        [&](CLI::App& app) { app.add_option("--repeat", repeatText)->type_name("K"); },
        [&](const Command& self) {
            if (!toolkit::ParseCount(repeatText, 100000, &repeat) || repeat == 0)
                return UsageError(self.name, "--repeat needs a number of rounds from 1 to 100000");
            return kGoOn;
        });
    if (status != kGoOn)
        return status;

    const std::string& path = range.GetPath();
    std::vector<BenchEntry> entries;
    unsigned long skipped = 0;
    range.ForEach([&](const PakEntryInfo& info) {
        BenchEntry e;
        e.header = info.header;
        if (!info.problem.empty() || e.header.dwUnpackedSize == 0 ||
            !DecodeEntry(range.GetDirectory(), info, &e.packed, &e.out).empty()) {
            ++skipped;
            return;
        }
        e.expected = e.out;
        entries.push_back(std::move(e));
    });
    if (entries.empty()) {
        std::printf("%s: no entry decodes completely\n", path.c_str());
        return toolkit::kExitProblems;
    }

    std::map<BYTE, MethodTimes> times;
    for (const BenchEntry& e : entries) {
        MethodTimes& t = times[e.header.bMethod];
        ++t.entries;
        t.bytes += e.header.dwUnpackedSize;
    }
    for (unsigned long round = 0; round < repeat; ++round) {
        for (auto& methodTimes : times) {
            const BYTE method = methodTimes.first;
            const double decode = TimeSeconds([&] {
                for (BenchEntry& e : entries)
                    if (e.header.bMethod == method)
                        Decode(e);
            });
            const double copy = TimeSeconds([&] {
                for (BenchEntry& e : entries)
                    if (e.header.bMethod == method)
                        std::memcpy(e.out.data(), e.expected.data(), e.out.size());
            });
            methodTimes.second.rounds.Add(decode, copy);
        }
    }
    unsigned long wrong = 0;
    for (BenchEntry& e : entries) {
        Decode(e);
        wrong += e.out != e.expected;
    }

    std::printf("%s: %zu entries, %lu rounds", path.c_str(), entries.size(), repeat);
    if (skipped)
        std::printf(", %lu entries skipped (not decodable completely)", skipped);
    std::printf("\n%-8s %8s %12s %14s %14s %9s\n", "method", "entries", "decoded MB", "decode MB/s",
                "memcpy MB/s", "ratio");
    for (const auto& [method, t] : times) {
        const double mb = t.bytes / 1e6;
        std::printf("%-8s %8lu %12.1f %14.0f %14.0f %9.2f\n", PakMethodName(method).c_str(),
                    t.entries, mb, mb / t.rounds.MedianA(), mb / t.rounds.MedianB(),
                    t.rounds.MedianRatio());
    }
    if (wrong) {
        std::printf("%lu entries decoded differently from one round to the next\n", wrong);
        return toolkit::kExitProblems;
    }
    return toolkit::kExitOk;
}

} // namespace pakcmd
