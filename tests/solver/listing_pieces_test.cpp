// The listing printed in pieces on threads of their own: the same text, in the same
// order, as printing every line where it is given; a failed write of a piece stops the
// listing and leaves no file.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/stop_number.h"
#include "common/temp_dir.h"
#include "model/picture.h"
#include "model/text_file.h"
#include "platform/error_stop.h"
#include "solver/listing.h"

namespace kvx::solver {
namespace {

// A listing of many pages of rows of several shapes and lines between them, given to a
// Listing and printed alongside, row by row.
struct Pages {
    Picture six{"    #####  ####.########  ####.########  ####.########  #####.### ###.### ##.#"};
    Picture two{"           ####  i  #########.###"};
    Picture lead{"    ####-####  #######.###"};
    std::string expect;

    // A listing's lines and rows, or a piece's.
    static void Line(Listing& l, const std::string& text) { l.Line(text); }
    static void Line(ListingPiece& l, const std::string& text) { l.AddLine(text); }
    static void Row(Listing& l, const Picture& p, const double* lead, std::size_t n,
                    const float* reals, std::size_t m) {
        l.NumberRow(p, lead, n, reals, m);
    }
    static void Row(ListingPiece& l, const Picture& p, const double* lead, std::size_t n,
                    const float* reals, std::size_t m) {
        l.AddRow(p, lead, n, reals, m);
    }

    template <class Sink> void Fill(Sink& listing, int rows, unsigned seed) {
        std::mt19937 rng(seed);
        for (int r = 1; r <= rows; ++r) {
            if (r % 57 == 0) {
                const std::string line = "\f page " + std::to_string(r / 57);
                Line(listing, line);
                expect += line + "\r\n";
            }
            const Picture& p = r % 3 == 0 ? six : (r % 3 == 1 ? two : lead);
            const double head[2] = {double(r), double(rng() % 1000)};
            std::vector<float> v(r % 3 == 0 ? 6 : 1);
            for (float& f : v)
                f = static_cast<float>((double(rng() % 2000001) - 1000000) / (1 + rng() % 5000));
            const std::size_t lead_count = r % 3 == 2 ? 2 : 1;
            Row(listing, p, head, lead_count, v.data(), v.size());
            p.AppendReals(expect, head, lead_count, v.data(), v.size());
            expect += "\r\n";
        }
    }
};

TEST(ListingPieces, ManyPiecesPrintAsOneListingInOrder) {
    for (int rows : {0, 5, 2047, 2048, 2049, 30000}) {
        SCOPED_TRACE(rows);
        test::TempDir dir;
        const std::string path = dir.File("BIG.RST");
        Pages pages;
        Listing listing;
        listing.Open(path);
        listing.Line("HEAD");
        pages.expect = "HEAD\r\n";
        pages.Fill(listing, rows, static_cast<unsigned>(rows));
        listing.Line("TAIL");
        pages.expect += "TAIL\r\n";
        listing.Close({{dir.File("BIG.DSP"), "dsp"}});
        EXPECT_FALSE(listing.IsOpen());
        EXPECT_TRUE(ReadWholeFile(path) == pages.expect);
        EXPECT_EQ(dir.Listing(), "BIG.DSP\nBIG.RST\n");
    }
}

// A piece gathered apart (as a load case read on a thread of its own), also more than a
// listing's piece of it after a part already handed on, follows the lines given before it.
TEST(ListingPieces, AnAppendedPieceFollowsTheLinesBeforeIt) {
    for (int rows : {0, 1, 5000}) {
        SCOPED_TRACE(rows);
        test::TempDir dir;
        const std::string path = dir.File("APPEND.RST");
        Pages pages;
        Listing listing;
        listing.Open(path);
        pages.Fill(listing, 3000, 1);
        ListingPiece apart(0, 0);
        pages.Fill(apart, rows, 2);
        listing.Append(apart);
        listing.Line("TAIL");
        pages.expect += "TAIL\r\n";
        listing.Close();
        EXPECT_TRUE(ReadWholeFile(path) == pages.expect);
    }
}

// A string field for a number is the type mismatch where the row is given, as when it was
// printed there.
TEST(ListingPieces, ARowForAStringFieldIsTheErrorStopAtOnce) {
    test::TempDir dir;
    Listing listing;
    listing.Open(dir.File("A.RST"));
    static const Picture mixed("  #### &");
    const double one = 1;
    listing.NumberRow(mixed, &one, 1);
    const double two[2] = {1, 2};
    EXPECT_EQ(test::StopNumber([&] { listing.NumberRow(mixed, two, 2); }), kErrTypeMismatch);
}

// Files may grow no further than a few pieces while the listing is written: it stops with
// the error stop for a full disk, at a later row or at its close, and leaves no file.
TEST(ListingPieces, AFailedWriteOfAPieceStopsTheListing) {
    test::TempDir dir;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 300 << 10;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Pages pages;
    Listing listing;
    listing.Open(dir.File("X.RST"));
    const int stop = test::StopNumber([&] {
        pages.Fill(listing, 40000, 2);
        listing.Close();
    });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(stop, kErrDiskFull);
    EXPECT_FALSE(listing.IsOpen());
    EXPECT_EQ(dir.Listing(), "");
    listing.Close(); // closed: nothing more to do
}

} // namespace
} // namespace kvx::solver
