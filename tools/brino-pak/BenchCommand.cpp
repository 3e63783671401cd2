// brino-pak bench: how fast the launcher's own decoders turn an archive's
// entries into pixels, beside memcpy of the same bytes into the same blocks
// in the same run, so that an author can choose a method on this machine.
//
// Like is measured with like:
// - Every entry is read once; each gets two output blocks of its own, one
//   that the decoder writes and one that memcpy writes, all alive together
//   as the launcher's frames are, touched once before timing: the timed
//   jobs write memory that is no longer fresh.
// - Before every timed job a scratch buffer larger than the caches is
//   written, so that decoding and memcpy alike start with their blocks out
//   of cache, whatever ran before.
// - Decoding and memcpy take turns in every round, in alternating order
//   (decode first in even rounds, memcpy first in odd ones); the figures
//   are medians over the rounds, the ratio the median of each round's ratio
//   (PairedRounds.h). Stored entries are the control: their decoding is a
//   copy as well, so their ratio reads 1.00 on a quiet machine.
// - Where the system counts instructions (Linux perf events), the median
//   over rounds of the decoder's instructions per decoded byte is printed
//   too: a figure the machine's load does not move.
// Entries that do not decode completely are skipped.
#include "pak/PakReader.h"
#include "pak/PakWriter.h"
#include "platform/InstructionCounter.h"
#include "tools/ToolKit.h"
#include "tools/brino-pak/EntryRange.h"
#include "tools/brino-pak/PairedRounds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace pakcmd {

namespace {

struct BenchEntry {
    PakEntryHeader header;
    std::vector<BYTE> packed;
    std::vector<BYTE> out;      // the block the launcher's decoder writes
    std::vector<BYTE> copyOut;  // the block memcpy writes
    std::vector<BYTE> expected; // the decoded bytes, the source of memcpy
};

struct MethodTimes {
    unsigned long entries = 0;
    double bytes = 0;
    CPairedRounds rounds;             // A: decoding, B: memcpy
    std::vector<double> instrPerByte; // the decoder's, per round
};

// Larger than the last-level cache of the machines the launcher meets.
const size_t kEvictBytes = size_t(48) << 20;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

void Decode(BenchEntry& e) {
    PakDecodeChecked(e.header.bMethod, e.packed.data(), e.out.data(), e.header.dwPackedSize,
                     e.header.dwUnpackedSize);
}

} // namespace

int RunBench(int argc, char** argv) {
    CEntryRange range;
    std::string repeatText = "5";
    unsigned long repeat = 0;
    const EarlyExit end = range.ReadArgsAndOpen(
        "bench", argc, argv,
        [&](CLI::App& app) {
            app.add_option("--repeat", repeatText, "timed rounds, 1 to 100000; default 5")
                ->type_name("K");
        },
        [&](const CommandLineReader& line) -> EarlyExit {
            if (!toolkit::ParseCount(repeatText, 100000, &repeat) || repeat == 0)
                return line.UsageError("--repeat needs a number of rounds from 1 to 100000",
                                       std::cerr);
            return std::nullopt;
        });
    if (end)
        return *end;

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
        return kExitFailed;
    }

    std::map<BYTE, MethodTimes> times;
    for (const BenchEntry& e : entries) {
        MethodTimes& t = times[e.header.bMethod];
        ++t.entries;
        t.bytes += e.header.dwUnpackedSize;
    }
    for (BenchEntry& e : entries)
        e.copyOut.assign(e.out.size(), 0);
    std::vector<BYTE> scratch(kEvictBytes);
    BYTE scratchValue = 0;
    const auto evict = [&] { std::memset(scratch.data(), ++scratchValue, scratch.size()); };
    CInstructionCounter counter;
    for (unsigned long round = 0; round < repeat; ++round) {
        for (auto& methodTimes : times) {
            const BYTE method = methodTimes.first;
            double decode = 0, copy = 0;
            uint64_t instructions = 0;
            const auto timeDecode = [&] {
                evict();
                const uint64_t i0 = counter.Read();
                decode = TimeSeconds([&] {
                    for (BenchEntry& e : entries)
                        if (e.header.bMethod == method)
                            Decode(e);
                });
                instructions = counter.Read() - i0;
            };
            const auto timeCopy = [&] {
                evict();
                copy = TimeSeconds([&] {
                    for (BenchEntry& e : entries)
                        if (e.header.bMethod == method)
                            std::memcpy(e.copyOut.data(), e.expected.data(), e.copyOut.size());
                });
            };
            if (round % 2 == 0) {
                timeDecode();
                timeCopy();
            } else {
                timeCopy();
                timeDecode();
            }
            methodTimes.second.rounds.Add(decode, copy);
            methodTimes.second.instrPerByte.push_back(static_cast<double>(instructions) /
                                                      methodTimes.second.bytes);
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
    std::printf("\n%-8s %8s %12s %14s %14s %9s %9s\n", "method", "entries", "decoded MB",
                "decode MB/s", "memcpy MB/s", "ratio", "instr/B");
    for (const auto& [method, t] : times) {
        const double mb = t.bytes / 1e6;
        char perByte[32] = "-";
        if (counter.IsAvailable())
            std::snprintf(perByte, sizeof perByte, "%.3f", Median(t.instrPerByte));
        std::printf("%-8s %8lu %12.1f %14.0f %14.0f %9.2f %9s\n", PakMethodName(method).c_str(),
                    t.entries, mb, mb / t.rounds.MedianA(), mb / t.rounds.MedianB(),
                    t.rounds.MedianRatio(), perByte);
    }
    if (!counter.IsAvailable())
        std::printf("(instructions per byte: this system gives no instruction counter)\n");
    if (wrong) {
        std::printf("%lu entries decoded differently from one round to the next\n", wrong);
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace pakcmd
