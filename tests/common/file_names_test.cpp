// file_names_test.cpp: the shared name buffer, tokens, the notice and the prompt
#include "common/file_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Fixture for tests of the file name module, whose state outlives a test: each test starts and
// ends with a reset, so names left from one command line or reply can't serve the next. A test
// loads words with command_line, sets piped input with replies, then draws names with names_for or
// calls next_file_name itself.
class FileNames : public testing::Test {
  protected:
    void SetUp() override { file_names_reset(); }
    void TearDown() override {
        file_names_reset();
        if (input_ != nullptr) std::fclose(input_);
    }

    // Puts a program name in front, since argv holds one at index 0: two words give a count of 3.
    // The array has no closing null pointer, so the count is its only bound. The cast is there
    // because main's argv type has no const.
    void command_line(std::vector<const char *> words) {
        words.insert(words.begin(), "roka");
        file_names_from_command_line(static_cast<int>(words.size()),
                                     const_cast<char **>(words.data()));
    }
    // The old stream is closed before reply_text_ changes, because fmemopen reads straight from
    // that string's storage. The length comes from size(), so zero bytes within the text count as
    // input.
    void replies(const std::string &text) {
        if (input_ != nullptr) std::fclose(input_);
        reply_text_ = text;
        input_ = fmemopen(reply_text_.data(), reply_text_.size(), "r");
        file_names_set_input(input_);
    }
    // Names for the units in turn, and everything written meanwhile.
    std::vector<std::string> names_for(std::vector<int32_t> units, std::string &console) {
        std::vector<std::string> got;
        testing::internal::CaptureStdout();
        for (int32_t unit : units) {
            // One byte beyond kNameBufferSize leaves room for the terminating zero that
            // emplace_back relies on.
            char name[kNameBufferSize + 1];
            // Names come in the order of the calls; the unit shows up only in the prompt, so a
            // case may ask for unit 1 twice and get two different names.
            next_file_name(unit, name);
            got.emplace_back(name);
        }
        console = testing::internal::GetCapturedStdout();
        return got;
    }

    // Backing storage of input_: it must stay alive and unchanged while that stream is open.
    std::string reply_text_;
    std::FILE *input_ = nullptr;
};

const std::string kNotice = std::string(kNameMissingNotice) + "\n";
}  // namespace

// Piped replies are not echoed, so the program ends each prompt line itself.
TEST_F(FileNames, NamesAndConsoleOfTheDialogue) {
    // units and names run in parallel, one expected name for each opening. Empty replies mean that
    // no input stream is set, so such a case must not reach a prompt.
    struct Case {
        const char *name;
        std::vector<std::string> words;  // command line after the program name
        std::string replies;
        std::vector<int32_t> units;
        std::vector<std::string> names;
        std::string console;
    };
    const std::string prompt_1 = "UNIT 1? \n", prompt_7 = "UNIT 7? \n";
    const std::string too_long = "File name too long - Please enter at most 80 characters\n";
    const Case cases[] = {
        {"both names on the command line ask nothing",
         {"model.dat", "result.res"},
         "",
         {1, 7},
         {"model.dat", "result.res"},
         ""},
        {"a comma separates names and is consumed",
         {"a.dat,b.res"},
         "",
         {1, 7},
         {"a.dat", "b.res"},
         ""},
        {"no arguments give the notice once, then prompts",
         {},
         "model.dat\nresult.res\n",
         {1, 7},
         {"model.dat", "result.res"},
         kNotice + prompt_1 + prompt_7},
        {"one name on the command line: a prompt for the second without notice",
         {"model.dat"},
         "out.res\n",
         {1, 7},
         {"model.dat", "out.res"},
         prompt_7},
        {"two names in one reply serve two openings",
         {},
         "  m.dat,  r.res\n",
         {1, 7},
         {"m.dat", "r.res"},
         kNotice + prompt_1},
        {"an empty reply and a leading comma give the notice and prompt again",
         {},
         "\n,x\r\nm.dat\r\n",
         {1},
         {"m.dat"},
         kNotice + prompt_1 + kNotice + prompt_1 + kNotice + prompt_1},
        {"a trailing blank leaves an exhausted buffer that gives the notice",
         {},
         "m.dat \nr.res\n",
         {1, 7},
         {"m.dat", "r.res"},
         kNotice + prompt_1 + kNotice + prompt_7},
        {"a command line of more than 79 characters is ignored and says so",
         {std::string(80, 'n')},
         "short.dat\n",
         {1},
         {"short.dat"},
         "Command line longer than 79 characters ignored\n" + prompt_1},
        // A reply over 80 characters is refused, never cut to another (possibly existing) name.
        {"a reply of 80 characters is taken",
         {"a.dat"},
         std::string(80, 'q') + "\r\n",
         {1, 1},
         {"a.dat", std::string(80, 'q')},
         prompt_1},
        {"a reply beyond 80 characters is refused and asked again",
         {"a.dat"},
         std::string(81, 'q') + "\nok.dat\n",
         {1, 1},
         {"a.dat", "ok.dat"},
         prompt_1 + too_long + prompt_1},
        {"a reply too long is refused as a whole, its first name too",
         {"a.dat"},
         "ok.dat " + std::string(80, 'x') + "\nnext.dat\n",
         {1, 1},
         {"a.dat", "next.dat"},
         prompt_1 + too_long + prompt_1},
        {"a reply of the longest length read is refused as too long and asked again",
         {"a.dat"},
         std::string(kReplyLimit, 'q') + "\nok.dat\n",
         {1, 1},
         {"a.dat", "ok.dat"},
         prompt_1 + too_long + prompt_1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each case needs its own reset.
        file_names_reset();
        std::vector<const char *> words;
        for (const std::string &word : c.words) words.push_back(word.c_str());
        // This runs before the capture starts, yet the case with 80 characters expects its message
        // in the console text: the message has to be written by the first next_file_name call,
        // where it stands in place of the notice.
        command_line(words);
        if (!c.replies.empty()) replies(c.replies);
        std::string console;
        // Must come before the console check, as names_for fills console.
        EXPECT_EQ(names_for(c.units, console), c.names);
        EXPECT_EQ(console, c.console);
    }
}

TEST_F(FileNames, EndOfInputStopsWithAnErrorReport) {
    command_line({});
    replies("");
    // The call ends the process, so it runs in a child. The empty pattern matches any standard
    // error text, which leaves the exit status of 1 as the only check.
    EXPECT_EXIT(
        {
            char name[kNameBufferSize + 1];
            next_file_name(1, name);
        },
        testing::ExitedWithCode(1), "");
}

// Zero bytes as from /dev/zero: the reply is refused where it passes the limit, although a
// line end and a good name follow.
TEST_F(FileNames, ReplyWithoutLineEndStopsAtTheLimit) {
    command_line({});
    // One byte more than the longest reply in the table above, which is only asked again: with the
    // limit of 10000 named in the expected report, 10001 zero bytes end the run.
    replies(std::string(kReplyLimit + 1, '\0') + "\nok.dat\n");
    EXPECT_EXIT(
        {
            // The report goes to the console; the death test matches standard error.
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            char name[kNameBufferSize + 1];
            next_file_name(5, name);
        },
        testing::ExitedWithCode(1),
        "UNIT 5\\? \n\\? Error: Read error in file standard input\n"
        "  the reply to the prompt for unit 5 is longer than 10000 characters\n"
        "  Error Code   12\n");
}
