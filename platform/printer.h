// The printer on the printer port. The program reaches it two ways: the printer device
// (text lines, as the pen plotter takes them) and the printer interface (bytes straight to
// the port, as the dot printer's screen hard copy sends them). Nothing is printed: the
// bytes of one job are kept until the program ends the job, and then written to a new file
// of the data directory, never over a file that is there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphic_compose.h"

namespace kvx {

// What a job was, which names its file: a pen-plotter job is an HP-GL file "PLOTnnnn.plt";
// a hard copy job is the byte stream "COPYnnnn.prn" with the page it prints beside it,
// "COPYnnnn.png".
enum class PrinterJobKind { kPenPlotter, kHardCopy };

struct PrinterJobResult {
    bool written = false;
    std::string file;  // the name written (the stream's), without the directory
    std::string error; // why nothing was written
};

class Printer {
  public:
    // The printer device: text as it comes (the caller ends its lines).
    void DeviceWrite(std::string_view text) { job_.append(text); }
    // The printer interface: one byte through the data port.
    void InterfaceByte(uint8_t byte) { job_.push_back(static_cast<char>(byte)); }

    const std::string& job() const { return job_; }
    bool job_pending() const { return !job_.empty(); }

    // Writes the job to the running number above the highest of its kind in dir (an empty
    // dir is the current directory), or where that is beyond 9999 the first number that
    // names no file of its kind, through the atomic writer as one set that takes only free
    // names (platform/atomic_write.h): a hard copy's stream and page are both written or
    // neither. A job a kill left unfinished is settled first. The job is gone afterwards,
    // written or not; a failure leaves no file.
    PrinterJobResult EndJob(const std::string& dir, PrinterJobKind kind);
    void DiscardJob() { job_.clear(); }

  private:
    std::string job_;
};

// The dots a dot-printer stream prints, black on white paper: each bit-image byte of
// ESC "S" nnnn is one column of dots, bit 0 at the top; CR returns the head, LF moves the
// paper by the line pitch of ESC "T" nn (nn / 120 inch, 8 dots for 12), ESC "c1" resets it.
// The page is cut to the rows and columns that were printed on.
void RenderDotPage(std::string_view stream, RgbImage& page);

// The last screen row's note after a job: the file written, or why there is none.
std::string PrinterJobNote(const PrinterJobResult& result);

} // namespace kvx
