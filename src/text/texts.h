// The program's fixed texts, as Shift_JIS (code page 932) bytes made from readable Japanese.
//
// Every text a user can see is here. The compiler encodes each UTF-8 literal into CP932 bytes
// (see cp932.h), so the source stays readable while the program writes the exact bytes; some
// characters carry 0x5C, the backslash code, as their second byte (能, 表, ソ). "\n" is the
// line end. A text with one number holds its conversion, "%.0f" or "%.1f", in its place.
#ifndef ZANBERG_TEXT_TEXTS_H_
#define ZANBERG_TEXT_TEXTS_H_

#include <string_view>

#include "text/cp932.h"

namespace zanberg::text {

// The texts of one report result: the line for a hand form that cannot occur, and the line
// that tells its odds.
struct ResultLine {
  std::string_view neverText;
  RealText oddsText;
};

// clang-format off

// The title menu's prompt, also written again after a refused choice.
inline constexpr std::string_view kMenuPrompt = sjis<u8"選択する番号：">;
// Title menu, written in this order every time it is shown.
inline constexpr std::string_view kTitleMenu[] = {
    sjis<u8"\nザンベルクシュミレーターver0.1.0\n使用する機能の番号を選択してEnterを押してください。\n">,
    sjis<u8"１：利用規約\n">,
    sjis<u8"２：確率計算\n">,
    sjis<u8"３：ヘ ル プ\n">,  // half-width blanks
    sjis<u8"４：終了する\n">,
    kMenuPrompt,
};
// Written after the first read of each showing of the title menu.
inline constexpr std::string_view kLineBreak = sjis<u8"\n">;
// A menu choice outside 1 to 4.
inline constexpr std::string_view kMenuError =
    sjis<u8"エラーです。もう一度入力してEnterを押してください。\n">;
// The program's last output, on choice 4.
inline constexpr std::string_view kFarewell = sjis<u8"ご利用ありがとうございました。\n">;

// Terms-of-use screen.
inline constexpr std::string_view kTermsScreen[] = {
    sjis<u8"［利用規約］\n">,
    sjis<u8"このプログラムのダウンロード、使用は無料です。\n">,
    sjis<u8"このプログラムを使用して起こったいかなる問題や損失に対しても作者は責任を負いません\n">,
    sjis<u8"このプログラムはあくまで「初手の確率」を計算するものです。「勝率」を計算するものではありません。\n">,
    sjis<u8"このプログラムを使ってよい結果が得られたとしてもデュエルに勝利できるとは限りません。\n">,
    sjis<u8"動作確認はwindous vistaのみ確認しています。おそらく他の環境でも動くと思います。\n">,
    sjis<u8"バグや計算式がおかしいと思ったらミルザか私のプロフィールにメッセージを送信してください。\n">,
    sjis<u8"製　作　者　：ウルメダ＠ミルザ\n">,
    sjis<u8"ミルザＵＲＬ：https://www.example.com/\n">,
    sjis<u8"私のプロフ　：https://www.example.org/profile/\n">,
    sjis<u8"製作ソフト　：str_replace_based_edit_tool, GCC 12 (g++ / MinGW-w64)\n\n">,
};

// Help screen.
inline constexpr std::string_view kHelpScreen[] = {
    sjis<u8"［ヘルプ］\n\n">,
    sjis<u8"［このプログラムを使用する前に］\n">,
    sjis<u8"ＰＣの環境によってはウィンドウサイズが小さすぎて見にくいことがあります。\n">,
    sjis<u8"このプログラムを起動したときにウィンドウタイトルを右クリックしてプロパティから\n">,
    sjis<u8"「レイアウト」→ウィンドウのサイズを選択して幅100、高さ40ほどの大きさにすることを推奨します。\n\n">,
    sjis<u8"［確率計算を行う場合］\n">,
    sjis<u8"確率計算を行う場合、まずタイトル画面で”２”を押します。（半角で押してください。）\n">,
    sjis<u8"次に確率を求めたいデッキデータを入力していきます。\n">,
    sjis<u8"カードの枚数は整数で入力してください。また、負の値を入力しないでください。\n">,
    sjis<u8"上級モンスターとはレベルが５以上のモンスターのことです。\n">,
    sjis<u8"下級モンスターとはレベルが４以下のモンスターのことです。\n">,
    sjis<u8"確率計算終了後に”１”を入力すればさらに詳細な結果を表示することもできます。\n\n">,
};

// Deck entry: heading, the four prompts (colons in one column) and the rejection of a deck
// whose total is not 40 to 60 cards.
inline constexpr std::string_view kDeckEntryHeading =
    sjis<u8"デッキの要素を入力してEnterを押してください。\n">;
inline constexpr std::string_view kHighLevelPrompt = sjis<u8"上級モンスター：">;
inline constexpr std::string_view kLowLevelPrompt = sjis<u8"下級モンスター：">;
inline constexpr std::string_view kSpellsPrompt = sjis<u8"魔　　　　　法：">;
inline constexpr std::string_view kTrapsPrompt = sjis<u8"　　　罠　　　：">;
inline constexpr std::string_view kDeckRejected = sjis<
    u8"そんなデッキは存在しません。\nデッキ枚数が40枚以上60枚以下になるように入力してEnterを押してください。\n">;

// Deck summary.
inline constexpr std::string_view kDeckSummaryHeading = sjis<u8"あなたのデッキデータ\n">;
inline constexpr RealText kDeckSizeLine = sjisWithReal<u8"デッキ枚数：%.0f\n">;
inline constexpr RealText kMonstersLine = sjisWithReal<u8"モンスター：%.0f\n">;
inline constexpr RealText kSpellsLine = sjisWithReal<u8"魔　　　法：%.0f\n">;
inline constexpr RealText kTrapsLine = sjisWithReal<u8"　　罠　　：%.0f\n">;

// Summary report, one pair of texts per result. The two texts of a result are not worded alike.
inline constexpr ResultLine kMonstersOnlyLine = {
    sjis<u8"手札がモンスターのみになることはありません\n">,
    sjisWithReal<u8"初手がモンスターのみになる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kNoSummonableLine = {
    sjis<u8"初手にモンスターが1体もいないことになることはありません。\n">,
    sjisWithReal<u8"初手に召喚できるモンスターが1体もいない確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kSpellsOnlyLine = {
    sjis<u8"初手が魔法カードのみになることはありません。\n">,
    sjisWithReal<u8"初手が魔法カードのみになる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kTrapsOnlyLine = {
    sjis<u8"初手が罠カードのみになることはありません\n">,
    sjisWithReal<u8"初手が罠カードのみになる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kNoMonsterLine = {
    sjis<u8"初手にモンスターがなく、魔法または罠カードのみになることはありません。\n">,
    sjisWithReal<u8"初手にモンスターがなく、魔法または罠のみになる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kOneOfEachLine = {
    sjis<u8"初手にモンスター、魔法、罠が少なくとも1枚ずつあることはありません。\n">,
    sjisWithReal<u8"初手にモンスター、魔法、罠が少なくとも1枚ずつある確率は%.1f回に一回です。\n">};

// Detail prompt and its error text (not the title menu's: no mention of Enter).
inline constexpr std::string_view kDetailPrompt = sjis<
    u8"さらに詳細な結果を知りたい人は”1”をタイトルに戻るときは”２”を入力してEnterを押してください。">;
inline constexpr std::string_view kDetailError = sjis<u8"エラーです。もう一度入力してください。\n">;

// Detailed report: heading, then one pair of texts per hand form, named monsters-spells-traps.
inline constexpr std::string_view kDetailHeading = sjis<u8"\n［詳細結果］\n">;

inline constexpr ResultLine kForm500Line = {
    sjis<u8"初手がモンスター5枚、魔法0枚、罠0枚になることはありません\n">,
    sjisWithReal<u8"初手がモンスター5枚、魔法0枚、罠0枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm410Line = {
    sjis<u8"初手がモンスター4枚、魔法1枚、罠0枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター4枚、魔法1枚、罠0枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm401Line = {
    sjis<u8"初手がモンスター4枚、魔法0枚、罠1枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター4枚、魔法0枚、罠1枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm320Line = {
    sjis<u8"初手がモンスター3枚、魔法2枚、罠0枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター3枚、魔法2枚、罠0枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm311Line = {
    sjis<u8"初手がモンスター3枚、魔法1枚、罠1枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター3枚、魔法1枚、罠1枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm302Line = {
    sjis<u8"初手がモンスター3枚、魔法0枚、罠2枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター3枚、魔法0枚、罠2枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm221Line = {
    sjis<u8"初手がモンスター2枚、魔法2枚、罠1枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター2枚、魔法2枚、罠1枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm212Line = {
    sjis<u8"初手がモンスター2枚、魔法1枚、罠2枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター2枚、魔法1枚、罠2枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm140Line = {
    sjis<u8"初手がモンスター1枚、魔法4枚、罠0枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター1枚、魔法4枚、罠0枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm131Line = {
    sjis<u8"初手がモンスター1枚、魔法3枚、罠1枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター1枚、魔法3枚、罠1枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm122Line = {
    sjis<u8"初手がモンスター1枚、魔法2枚、罠2枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター1枚、魔法2枚、罠2枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm113Line = {
    sjis<u8"初手がモンスター1枚、魔法1枚、罠3枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター1枚、魔法1枚、罠3枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm104Line = {
    sjis<u8"初手がモンスター1枚、魔法0枚、罠4枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター1枚、魔法0枚、罠4枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm050Line = {
    sjis<u8"初手がモンスター0枚、魔法5枚、罠0枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター0枚、魔法5枚、罠0枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm041Line = {
    sjis<u8"初手がモンスター0枚、魔法4枚、罠1枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター0枚、魔法4枚、罠1枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm032Line = {
    sjis<u8"初手がモンスター0枚、魔法3枚、罠2枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター0枚、魔法3枚、罠2枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm023Line = {
    sjis<u8"初手がモンスター0枚、魔法2枚、罠3枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター0枚、魔法2枚、罠3枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm014Line = {
    sjis<u8"初手がモンスター0枚、魔法1枚、罠4枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター0枚、魔法1枚、罠4枚になる確率は%.1f回に一回です。\n">};
inline constexpr ResultLine kForm005Line = {
    sjis<u8"初手がモンスター0枚、魔法0枚、罠5枚になることはありません。\n">,
    sjisWithReal<u8"初手がモンスター0枚、魔法0枚、罠5枚になる確率は%.1f回に一回です。\n">};

// clang-format on

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_TEXTS_H_
