// prompts.cpp: the key prompts of the frames and of the end of the sequence
#include "display/prompts.h"

#include "graphics/lumex.h"
#include "graphics/platform/key_codes.h"

namespace {
// Every prompt text is 19 characters, trailing blanks included.
constexpr int32_t kPromptLength = 19;

struct PromptTexts {
    // Upper row, left half.
    const char *upper_left;
    // Upper row, right half.
    const char *upper_right;
    // Lower row, left half.
    const char *lower_left;
    // Lower row, right half.
    const char *lower_right;
    // Colour of the lower right text.
    int16_t lower_right_color;
};

void prompt(const PromptTexts &texts, const int32_t *vbox, int32_t &kstep, const int32_t &irow,
            const int32_t &icol) {
    // Half the number of 8-pixel text columns across the box.
    const int32_t half = (vbox[2] + 1) / 16;
    const int16_t upper = static_cast<int16_t>(irow - 1);
    const int16_t lower = static_cast<int16_t>(irow);
    const int16_t left = static_cast<int16_t>(icol);
    const int16_t right = static_cast<int16_t>(icol + half);
    const int16_t text_color = 3;
    wstrng(texts.upper_left, kPromptLength, upper, left, text_color);
    wstrng(texts.upper_right, kPromptLength, upper, right, text_color);
    wstrng(texts.lower_left, kPromptLength, lower, left, text_color);
    wstrng(texts.lower_right, kPromptLength, lower, right, texts.lower_right_color);
    dbox(static_cast<int16_t>(vbox[0]), static_cast<int16_t>(vbox[1]),
         static_cast<int16_t>(vbox[2]), static_cast<int16_t>(vbox[3]), text_color);
    keytst(kstep);
}
}  // namespace

void keytst(int32_t &kstep) {
    for (;;) {
        int16_t c = 0;
        inkey(c);
        switch (c) {
            case kCharBackspace:
                kstep = kStoredBackspace;
                return;
            case kCharReturn:
                kstep = kStoredReturn;
                return;
            case kCharEscape:
                kstep = kStoredEscape;
                return;
            case kCharStar:
                prtscr();
                kstep = kStoredPrintScreen;
                return;
            default:
                break;
        }
    }
}

void PRMPT1(const int32_t *vbox, int32_t &kstep, const int32_t &irow, const int32_t &icol) {
    const PromptTexts texts = {"RET   scale up     ", "BS    scale down   ", "ESC   next frame   ",
                               "PrtSc print screen ", 3};
    prompt(texts, vbox, kstep, irow, icol);
}

void PRMPT2(const int32_t *vbox, int32_t &kstep, const int32_t &irow, const int32_t &icol) {
    // ESC and PrtSc change places from the frame prompt; the exit is the one text in colour 2.
    const PromptTexts texts = {"RET   redraw screen", "BS    change screen", "PrtSc print screen ",
                               "ESC   exit to DOS  ", 2};
    prompt(texts, vbox, kstep, irow, icol);
}
