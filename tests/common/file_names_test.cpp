// file_names_test.cpp: the shared name buffer, tokens, the notice and the prompt
#include "common/file_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
class FileNames : public testing::Test {
  protected:
    void SetUp() override { file_names_reset(); }
    void TearDown() override {
        file_names_reset();
        if (input_ != nullptr) std::fclose(input_);
    }

    void command_line(std::vector<const char *> words) {
        words.insert(words.begin(), "roka");
        file_names_from_command_line(static_cast<int>(words.size()),
                                     const_cast<char **>(words.data()));
    }
    void replies(const std::string &text) {
        reply_text_ = text;
        input_ = fmemopen(reply_text_.data(), reply_text_.size(), "r");
        file_names_set_input(input_);
    }
    // Names for the units in turn, and everything written meanwhile.
    std::vector<std::string> names_for(std::vector<int32_t> units, std::string &console) {
        std::vector<std::string> got;
        testing::internal::CaptureStdout();
        for (int32_t unit : units) {
            char name[kNameBufferSize + 1];
            next_file_name(unit, name);
            got.emplace_back(name);
        }
        console = testing::internal::GetCapturedStdout();
        return got;
    }

    std::string reply_text_;
    std::FILE *input_ = nullptr;
};

const std::string kNotice = std::string(kNameMissingNotice) + "\n";
}  // namespace

TEST_F(FileNames, BothNamesOnTheCommandLineAskNothing) {
    command_line({"model.dat", "result.res"});
    std::string console;
    EXPECT_EQ(names_for({1, 7}, console), (std::vector<std::string>{"model.dat", "result.res"}));
    EXPECT_EQ(console, "");
}

TEST_F(FileNames, CommaSeparatesNamesAndIsConsumed) {
    command_line({"a.dat,b.res"});
    std::string console;
    EXPECT_EQ(names_for({1, 7}, console), (std::vector<std::string>{"a.dat", "b.res"}));
    EXPECT_EQ(console, "");
}

TEST_F(FileNames, NoArgumentsGiveTheNoticeOnceThenPrompts) {
    command_line({});
    replies("model.dat\nresult.res\n");
    std::string console;
    EXPECT_EQ(names_for({1, 7}, console), (std::vector<std::string>{"model.dat", "result.res"}));
    // Piped replies are not echoed, so the program ends each prompt line itself.
    EXPECT_EQ(console, kNotice + "UNIT 1? \nUNIT 7? \n");
}

TEST_F(FileNames, OneNameOnTheCommandLinePromptsForTheSecondWithoutNotice) {
    command_line({"model.dat"});
    replies("out.res\n");
    std::string console;
    EXPECT_EQ(names_for({1, 7}, console), (std::vector<std::string>{"model.dat", "out.res"}));
    EXPECT_EQ(console, "UNIT 7? \n");
}

TEST_F(FileNames, TwoNamesInOneReplyServeTwoOpenings) {
    command_line({});
    replies("  m.dat,  r.res\n");
    std::string console;
    EXPECT_EQ(names_for({1, 7}, console), (std::vector<std::string>{"m.dat", "r.res"}));
    EXPECT_EQ(console, kNotice + "UNIT 1? \n");
}

TEST_F(FileNames, EmptyReplyAndLeadingCommaGiveNoticeAndPromptAgain) {
    command_line({});
    replies("\n,x\r\nm.dat\r\n");
    std::string console;
    EXPECT_EQ(names_for({1}, console), (std::vector<std::string>{"m.dat"}));
    EXPECT_EQ(console, kNotice + "UNIT 1? \n" + kNotice + "UNIT 1? \n" + kNotice + "UNIT 1? \n");
}

TEST_F(FileNames, TrailingBlankLeavesAnExhaustedBufferThatGivesTheNotice) {
    command_line({});
    replies("m.dat \nr.res\n");
    std::string console;
    EXPECT_EQ(names_for({1, 7}, console), (std::vector<std::string>{"m.dat", "r.res"}));
    EXPECT_EQ(console, kNotice + "UNIT 1? \n" + kNotice + "UNIT 7? \n");
}

TEST_F(FileNames, CommandLineOfMoreThan79CharactersIsIgnoredAndSaysSo) {
    std::string long_name(80, 'n');
    command_line({long_name.c_str()});
    replies("short.dat\n");
    std::string console;
    EXPECT_EQ(names_for({1}, console), (std::vector<std::string>{"short.dat"}));
    EXPECT_EQ(console, "Command line longer than 79 characters ignored\nUNIT 1? \n");
}

// A reply over 80 characters is refused, never cut to another (possibly existing) name.
TEST_F(FileNames, ReplyBeyondEightyCharactersIsRefusedAndAskedAgain) {
    const std::string too_long = "File name too long - Please enter at most 80 characters\n";
    struct Case {
        std::string replies, name, console;
    };
    const Case cases[] = {
        {std::string(80, 'q') + "\r\n", std::string(80, 'q'), "UNIT 1? \n"},
        {std::string(81, 'q') + "\n" + "ok.dat\n", "ok.dat",
         "UNIT 1? \n" + too_long + "UNIT 1? \n"},
        {"ok.dat " + std::string(80, 'x') + "\nnext.dat\n", "next.dat",
         "UNIT 1? \n" + too_long + "UNIT 1? \n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replies);
        file_names_reset();
        command_line({"a.dat"});
        char name[kNameBufferSize + 1];
        next_file_name(1, name);  // takes the command line, so the next name is asked for
        replies(c.replies);
        std::string console;
        EXPECT_EQ(names_for({1}, console), (std::vector<std::string>{c.name}));
        EXPECT_EQ(console, c.console);
        std::fclose(input_);
        input_ = nullptr;
    }
}

TEST_F(FileNames, EndOfInputStopsWithAnErrorReport) {
    command_line({});
    replies("");
    EXPECT_EXIT(
        {
            char name[kNameBufferSize + 1];
            next_file_name(1, name);
        },
        testing::ExitedWithCode(1), "");
}
