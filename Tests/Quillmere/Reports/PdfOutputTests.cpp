/*
 * Drives one output from two threads: a drawing thread hands over pieces until the output blocks
 * it, while the main thread waits for that point, checks the folder and then releases or withdraws
 * the file. The count of taken pieces, guarded by a mutex, ties the two together.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "PdfOutput.h"
#include "TempDir.h"

using namespace Quillmere;
using TestSupport::readFile;
using TestSupport::TempDir;

TEST(PdfOutput, HoldsTheDocumentUntilTheWordAndMakesNothingWhenWithdrawn) {
  // The drawing hands over far more than is held; it must wait once the held room is full, and
  // nothing may reach the folder before the word.
  constexpr std::size_t kPiece = 64 * 1024;
  constexpr std::size_t kPieces = 3 * PdfOutput::kHeldBytes / kPiece;
  for (const bool released : {true, false}) {
    SCOPED_TRACE(released);
    TempDir temp;
    const auto path = temp / "report.pdf";
    PdfFileRelease release;
    PdfOutput output(path, &release);
    std::string document;
    // Each piece is one repeated letter and the next piece the next letter, so a lost piece or
    // swapped neighbours show up in the final comparison.
    for (std::size_t i = 0; i < kPieces; ++i) document += std::string(kPiece, static_cast<char>('a' + i % 26));

    std::mutex mutex;
    std::condition_variable handedOver;
    std::size_t taken = 0;  // pieces the output took
    std::thread drawing([&] {
      for (std::size_t i = 0; i < kPieces; ++i) {
        const auto* piece = reinterpret_cast<const unsigned char*>(document.data() + i * kPiece);
        if (!output.take(piece, kPiece)) break;
        std::lock_guard lock(mutex);
        ++taken;
        handedOver.notify_all();
      }
    });
    {
      std::unique_lock lock(mutex);
      // The count rests at this value because the next take() blocks; the predicate also covers a
      // notification sent before the wait began.
      handedOver.wait(lock, [&] { return taken == PdfOutput::kHeldBytes / kPiece; });
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
    released ? release.release() : release.withdraw();
    // After the join the count can be read without the lock.
    drawing.join();

    if (released) {
      EXPECT_EQ(taken, kPieces);
      ASSERT_TRUE(output.open());
      ASSERT_TRUE(output.flush());
      ASSERT_FALSE(output.file().commit());
      EXPECT_EQ(readFile(path), document);
    } else {
      EXPECT_EQ(taken, PdfOutput::kHeldBytes / kPiece);
      EXPECT_FALSE(output.open());
      EXPECT_EQ(output.state(), PdfOutput::State::withdrawn);
      EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
    }
  }
}
