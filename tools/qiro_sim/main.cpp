// qiro-sim: a QIRO controller on a pseudo-terminal.
//   qiro-sim FOLDER N [--firmware 5.9.11] [--bad-check] [--wire-timing]
//            [--fault NAME[:TIMES]] [--steady] [--verbose]
// links the terminal as FOLDER/comN and runs until interrupted. The engine's
// live values move over time unless --steady; every request but the poll is
// printed, the polls too with --verbose.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "qiro_sim/simulator.h"

namespace {

// Declared volatile sig_atomic_t so the store made inside onSignal is seen by the loop in main,
// which checks it once per runOnce pass and then returns 0.
volatile std::sig_atomic_t quit = 0;
void onSignal(int) { quit = 1; }

// Every argument error in main ends here, so a bad command line always exits with status 2, which
// sets it apart from the status 1 of a failed open.
int usage()
{
    std::fprintf(stderr,
                 "usage: qiro-sim FOLDER N [--firmware A.B.C] [--bad-check] [--wire-timing]\n"
                 "                [--fault Silent|BadHead|SplitReply|Overlong|NoEcho|"
                 "ClosedMidReply[:TIMES]]\n"
                 "                [--steady] [--verbose]\n");
    return 2;
}

// Each part must fit a byte: "3.1.4" is taken and makes a first-generation controller, while
// "5.300.1" is refused. On failure fw keeps its old numbers, and checkMatches is never touched
// here.
bool parseFirmware(const std::string& s, qiro::sim::Firmware& fw)
{
    unsigned a = 0, b = 0, c = 0;
    if (std::sscanf(s.c_str(), "%u.%u.%u", &a, &b, &c) != 3 || a > 255 || b > 255 || c > 255)
        return false;
    fw.major = std::uint8_t(a);
    fw.minor = std::uint8_t(b);
    fw.patch = std::uint8_t(c);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace qiro::sim;
    if (argc < 3)
        return usage();
    const std::string folder = argv[1];
    // atoi gives 0 for text that is not a number, so "x" is caught by the n < 1 check below.
    const int n = std::atoi(argv[2]);
    if (n < 1)
        return usage();
    SimOptions opt;
    opt.motion = true;
    bool verbose = false;
    std::optional<Fault> fault;
    // Stays -1 when no ":TIMES" is given. setFault treats 0 as no fault, and a negative count
    // never runs out, so the fault then hits every matching request.
    int times = -1;
    for (int i = 3; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option that takes a value needs one more argument; a trailing "--firmware" or
        // "--fault" falls through to the final else and prints the usage.
        if (a == "--firmware" && i + 1 < argc) {
            if (!parseFirmware(argv[++i], opt.firmware))
                return usage();
        } else if (a == "--bad-check") {
            opt.firmware.checkMatches = false;
        } else if (a == "--wire-timing") {
            opt.wireTiming = true;
        } else if (a == "--steady") {
            opt.motion = false;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--fault" && i + 1 < argc) {
            std::string arg = argv[++i];
            // "Overlong:3" splits into the name "Overlong" and the count 3. The name must match an
            // entry of faultByName exactly, including case.
            if (auto colon = arg.find(':'); colon != std::string::npos) {
                times = std::atoi(arg.c_str() + colon + 1);
                arg.resize(colon);
            }
            fault = faultByName(arg);
            if (!fault)
                return usage();
        } else {
            return usage();
        }
    }

    Simulator sim(opt);
    // The error text comes from open and already names the failing step, so it is printed as it
    // is.
    if (auto err = sim.open(folder, n)) {
        std::fprintf(stderr, "qiro-sim: %s\n", err->c_str());
        return 1;
    }
    if (fault)
        sim.setFault(*fault, times);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("COM%d = %s -> %s, firmware %s\n", n, sim.linkPath().c_str(),
                sim.device().c_str(), opt.firmware.text().c_str());
    std::fflush(stdout);

    // Answered polls are hidden unless --verbose is given. An unanswered poll is still printed,
    // for example one with a bad sum or one swallowed by the Silent fault.
    constexpr std::uint8_t kPoll = 0x55;
    // runOnce is driven from this thread, with no call to start(). The loop also ends once a
    // ClosedMidReply fault has closed the terminal, because no client could reach the controller
    // after that.
    while (!quit && !sim.closedByFault()) {
        sim.runOnce(100);
        bool printed = false;
        for (const auto& r : sim.takeReceived()) {
            if (!verbose && r.frame.code() == kPoll && r.answered)
                continue;
            std::printf("%s%s\n", r.frame.describe().c_str(), r.answered ? "" : "  (not answered)");
            printed = true;
        }
        if (printed)
            std::fflush(stdout);
    }
    return 0;
}
