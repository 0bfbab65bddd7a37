// The dialogue's fixed texts, written as readable Japanese and held as CP932 and UTF-8 bytes.
//
// Every text of the dialogue is here. The compiler encodes each UTF-8 literal into CP932
// bytes (see cp932.h), so the source stays readable while the program writes the exact bytes;
// some characters carry 0x5C, the backslash code, as their second byte (能, 表, ソ). "\n" is
// the line end. A text with one number holds its conversion, "%.0f" or "%.1f", in its place.
#ifndef ZANBERG_TEXT_TEXTS_H_
#define ZANBERG_TEXT_TEXTS_H_

#include "text/cp932.h"
#include "text/text.h"

namespace zanberg::text {

// clang-format off

// The title menu's prompt, also written again after a refused choice.
inline constexpr Text kMenuPrompt = fixedText<u8"選択する番号：">;
// Title menu, written in this order every time it is shown.
inline constexpr Text kTitleMenu[] = {
    fixedText<u8"\nザンベルクシュミレーターver0.1.0\n使用する機能の番号を選択してEnterを押してください。\n">,
    fixedText<u8"１：利用規約\n">,
    fixedText<u8"２：確率計算\n">,
    fixedText<u8"３：ヘ ル プ\n">,  // half-width blanks
    fixedText<u8"４：終了する\n">,
    kMenuPrompt,
};
// Written after the first read of each showing of the title menu.
inline constexpr Text kLineBreak = fixedText<u8"\n">;
// A menu choice outside 1 to 4.
inline constexpr Text kMenuError =
    fixedText<u8"エラーです。もう一度入力してEnterを押してください。\n">;
// The program's last output, on choice 4.
inline constexpr Text kFarewell = fixedText<u8"ご利用ありがとうございました。\n">;

// Terms-of-use screen.
inline constexpr Text kTermsScreen[] = {
    fixedText<u8"［利用規約］\n">,
    fixedText<u8"このプログラムのダウンロード、使用は無料です。\n">,
    fixedText<u8"このプログラムを使用して起こったいかなる問題や損失に対しても作者は責任を負いません\n">,
    fixedText<u8"このプログラムはあくまで「初手の確率」を計算するものです。「勝率」を計算するものではありません。\n">,
    fixedText<u8"このプログラムを使ってよい結果が得られたとしてもデュエルに勝利できるとは限りません。\n">,
    fixedText<u8"動作確認はwindous vistaのみ確認しています。おそらく他の環境でも動くと思います。\n">,
    fixedText<u8"バグや計算式がおかしいと思ったらミルザか私のプロフィールにメッセージを送信してください。\n">,
    fixedText<u8"製　作　者　：ウルメダ＠ミルザ\n">,
    fixedText<u8"ミルザＵＲＬ：https://www.example.com/\n">,
    fixedText<u8"私のプロフ　：https://www.example.org/profile/\n">,
    fixedText<u8"製作ソフト　：テキストエディタ、GCC（g++、MinGW-w64）、CMake\n\n">,
};

// Help screen.
inline constexpr Text kHelpScreen[] = {
    fixedText<u8"［ヘルプ］\n\n">,
    fixedText<u8"［このプログラムを使用する前に］\n">,
    fixedText<u8"ＰＣの環境によってはウィンドウサイズが小さすぎて見にくいことがあります。\n">,
    fixedText<u8"このプログラムを起動したときにウィンドウタイトルを右クリックしてプロパティから\n">,
    fixedText<u8"「レイアウト」→ウィンドウのサイズを選択して幅100、高さ40ほどの大きさにすることを推奨します。\n\n">,
    fixedText<u8"［確率計算を行う場合］\n">,
    fixedText<u8"確率計算を行う場合、まずタイトル画面で”２”を押します。（半角で押してください。）\n">,
    fixedText<u8"次に確率を求めたいデッキデータを入力していきます。\n">,
    fixedText<u8"カードの枚数は整数で入力してください。また、負の値を入力しないでください。\n">,
    fixedText<u8"上級モンスターとはレベルが５以上のモンスターのことです。\n">,
    fixedText<u8"下級モンスターとはレベルが４以下のモンスターのことです。\n">,
    fixedText<u8"確率計算終了後に”１”を入力すればさらに詳細な結果を表示することもできます。\n\n">,
};

// Deck entry: heading, the four prompts (colons in one column) and the rejection of a deck
// whose total is not 40 to 60 cards.
inline constexpr Text kDeckEntryHeading =
    fixedText<u8"デッキの要素を入力してEnterを押してください。\n">;
inline constexpr Text kHighLevelPrompt = fixedText<u8"上級モンスター：">;
inline constexpr Text kLowLevelPrompt = fixedText<u8"下級モンスター：">;
inline constexpr Text kSpellsPrompt = fixedText<u8"魔　　　　　法：">;
inline constexpr Text kTrapsPrompt = fixedText<u8"　　　罠　　　：">;
inline constexpr Text kDeckRejected = fixedText<
    u8"そんなデッキは存在しません。\nデッキ枚数が40枚以上60枚以下になるように入力してEnterを押してください。\n">;

// Deck summary.
inline constexpr Text kDeckSummaryHeading = fixedText<u8"あなたのデッキデータ\n">;
inline constexpr RealText kDeckSizeLine = realText<u8"デッキ枚数：%.0f\n">;
inline constexpr RealText kMonstersLine = realText<u8"モンスター：%.0f\n">;
inline constexpr RealText kSpellsLine = realText<u8"魔　　　法：%.0f\n">;
inline constexpr RealText kTrapsLine = realText<u8"　　罠　　：%.0f\n">;

// Summary report, one pair of texts per result. The two texts of a result are not worded
// alike.

// Monsters only.
inline constexpr ResultLine kMonstersOnlyLine = {
    fixedText<u8"手札がモンスターのみになることはありません\n">,
    realText<u8"初手がモンスターのみになる確率は%.1f回に一回です。\n">};
// No summonable monster.
inline constexpr ResultLine kNoSummonableMonsterLine = {
    fixedText<u8"初手にモンスターが1体もいないことになることはありません。\n">,
    realText<u8"初手に召喚できるモンスターが1体もいない確率は%.1f回に一回です。\n">};
// Spells only.
inline constexpr ResultLine kSpellsOnlyLine = {
    fixedText<u8"初手が魔法カードのみになることはありません。\n">,
    realText<u8"初手が魔法カードのみになる確率は%.1f回に一回です。\n">};
// Traps only.
inline constexpr ResultLine kTrapsOnlyLine = {
    fixedText<u8"初手が罠カードのみになることはありません\n">,
    realText<u8"初手が罠カードのみになる確率は%.1f回に一回です。\n">};
// No monster.
inline constexpr ResultLine kNoMonsterLine = {
    fixedText<u8"初手にモンスターがなく、魔法または罠カードのみになることはありません。\n">,
    realText<u8"初手にモンスターがなく、魔法または罠のみになる確率は%.1f回に一回です。\n">};
// At least one card of each kind.
inline constexpr ResultLine kOneOfEachLine = {
    fixedText<u8"初手にモンスター、魔法、罠が少なくとも1枚ずつあることはありません。\n">,
    realText<u8"初手にモンスター、魔法、罠が少なくとも1枚ずつある確率は%.1f回に一回です。\n">};

// Detail prompt and its error text (not the title menu's: no mention of Enter).
inline constexpr Text kDetailPrompt = fixedText<
    u8"さらに詳細な結果を知りたい人は”1”をタイトルに戻るときは”２”を入力してEnterを押してください。">;
inline constexpr Text kDetailError = fixedText<u8"エラーです。もう一度入力してください。\n">;

// Detailed report: its heading, then kDetailLines.
inline constexpr Text kDetailHeading = fixedText<u8"\n［詳細結果］\n">;

// One pair of texts per row of the detailed report, in its order: by monsters from 5 down to
// 0, then by spells from high to low, each named monsters-spells-traps. The splits 2-3-0 and
// 2-0-3 have no row.
inline constexpr ResultLine kDetailLines[] = {
    // 5-0-0
    {fixedText<u8"初手がモンスター5枚、魔法0枚、罠0枚になることはありません\n">,
     realText<u8"初手がモンスター5枚、魔法0枚、罠0枚になる確率は%.1f回に一回です。\n">},
    // 4-1-0
    {fixedText<u8"初手がモンスター4枚、魔法1枚、罠0枚になることはありません。\n">,
     realText<u8"初手がモンスター4枚、魔法1枚、罠0枚になる確率は%.1f回に一回です。\n">},
    // 4-0-1
    {fixedText<u8"初手がモンスター4枚、魔法0枚、罠1枚になることはありません。\n">,
     realText<u8"初手がモンスター4枚、魔法0枚、罠1枚になる確率は%.1f回に一回です。\n">},
    // 3-2-0
    {fixedText<u8"初手がモンスター3枚、魔法2枚、罠0枚になることはありません。\n">,
     realText<u8"初手がモンスター3枚、魔法2枚、罠0枚になる確率は%.1f回に一回です。\n">},
    // 3-1-1
    {fixedText<u8"初手がモンスター3枚、魔法1枚、罠1枚になることはありません。\n">,
     realText<u8"初手がモンスター3枚、魔法1枚、罠1枚になる確率は%.1f回に一回です。\n">},
    // 3-0-2
    {fixedText<u8"初手がモンスター3枚、魔法0枚、罠2枚になることはありません。\n">,
     realText<u8"初手がモンスター3枚、魔法0枚、罠2枚になる確率は%.1f回に一回です。\n">},
    // 2-2-1
    {fixedText<u8"初手がモンスター2枚、魔法2枚、罠1枚になることはありません。\n">,
     realText<u8"初手がモンスター2枚、魔法2枚、罠1枚になる確率は%.1f回に一回です。\n">},
    // 2-1-2
    {fixedText<u8"初手がモンスター2枚、魔法1枚、罠2枚になることはありません。\n">,
     realText<u8"初手がモンスター2枚、魔法1枚、罠2枚になる確率は%.1f回に一回です。\n">},
    // 1-4-0
    {fixedText<u8"初手がモンスター1枚、魔法4枚、罠0枚になることはありません。\n">,
     realText<u8"初手がモンスター1枚、魔法4枚、罠0枚になる確率は%.1f回に一回です。\n">},
    // 1-3-1
    {fixedText<u8"初手がモンスター1枚、魔法3枚、罠1枚になることはありません。\n">,
     realText<u8"初手がモンスター1枚、魔法3枚、罠1枚になる確率は%.1f回に一回です。\n">},
    // 1-2-2
    {fixedText<u8"初手がモンスター1枚、魔法2枚、罠2枚になることはありません。\n">,
     realText<u8"初手がモンスター1枚、魔法2枚、罠2枚になる確率は%.1f回に一回です。\n">},
    // 1-1-3
    {fixedText<u8"初手がモンスター1枚、魔法1枚、罠3枚になることはありません。\n">,
     realText<u8"初手がモンスター1枚、魔法1枚、罠3枚になる確率は%.1f回に一回です。\n">},
    // 1-0-4
    {fixedText<u8"初手がモンスター1枚、魔法0枚、罠4枚になることはありません。\n">,
     realText<u8"初手がモンスター1枚、魔法0枚、罠4枚になる確率は%.1f回に一回です。\n">},
    // 0-5-0
    {fixedText<u8"初手がモンスター0枚、魔法5枚、罠0枚になることはありません。\n">,
     realText<u8"初手がモンスター0枚、魔法5枚、罠0枚になる確率は%.1f回に一回です。\n">},
    // 0-4-1
    {fixedText<u8"初手がモンスター0枚、魔法4枚、罠1枚になることはありません。\n">,
     realText<u8"初手がモンスター0枚、魔法4枚、罠1枚になる確率は%.1f回に一回です。\n">},
    // 0-3-2
    {fixedText<u8"初手がモンスター0枚、魔法3枚、罠2枚になることはありません。\n">,
     realText<u8"初手がモンスター0枚、魔法3枚、罠2枚になる確率は%.1f回に一回です。\n">},
    // 0-2-3
    {fixedText<u8"初手がモンスター0枚、魔法2枚、罠3枚になることはありません。\n">,
     realText<u8"初手がモンスター0枚、魔法2枚、罠3枚になる確率は%.1f回に一回です。\n">},
    // 0-1-4
    {fixedText<u8"初手がモンスター0枚、魔法1枚、罠4枚になることはありません。\n">,
     realText<u8"初手がモンスター0枚、魔法1枚、罠4枚になる確率は%.1f回に一回です。\n">},
    // 0-0-5
    {fixedText<u8"初手がモンスター0枚、魔法0枚、罠5枚になることはありません。\n">,
     realText<u8"初手がモンスター0枚、魔法0枚、罠5枚になる確率は%.1f回に一回です。\n">},
};

// The odds table of the command line (zanberg --deck). The deck's heading is kTableDeckHeading,
// then each kind's name and count followed by kTableCards, kTableSeparator between them, then
// its size between the two kTableDeckSize; the hand's heading has a number after each part but
// the last; a split is named by kTableSplitParts, each followed by its number of cards.
inline constexpr Text kTableDeckHeading = fixedText<u8"デッキ：">;
inline constexpr Text kTableCards = fixedText<u8"枚">;
inline constexpr Text kTableSeparator = fixedText<u8"、">;
inline constexpr Text kTableDeckSize[] = {fixedText<u8"（計">, fixedText<u8"枚）">};
inline constexpr Text kTableHandParts[] = {
    fixedText<u8"手札：">, fixedText<u8"枚（組み合わせは全部で">, fixedText<u8"通り）\n">,
};
// Between the stages of a hand dealt in stages, 手札：5枚＋2枚.
inline constexpr Text kTableStageJoin = fixedText<u8"枚＋">;
// The line of the player's groups in a table of conditions: the heading, then each group as
// its name, its kind and its count in brackets, separated by kTableSeparator; kTableNever when
// there are none.
inline constexpr Text kTableGroupsHeading = fixedText<u8"グループ：">;
inline constexpr Text kTableGroupParts[] = {fixedText<u8"（">, fixedText<u8"枚）">};
// The line of the player's roles, when there are any: the heading, then each role as --role
// takes it, separated by kTableSeparator.
inline constexpr Text kTableRolesHeading = fixedText<u8"役割：">;
// The line of the given (--given): the condition that every row is counted among, then the
// number of hands that meet it.
inline constexpr Text kTableGivenParts[] = {
    fixedText<u8"条件：">, fixedText<u8" のとき（">, fixedText<u8"通り）\n">,
};
// A tally (--tally): its heading, then the sum as the player wrote it; the columns of its
// values, each value's hands and those of the value or more; its mean, the exact fraction, then
// the decimal in brackets.
inline constexpr Text kTallyHeading = fixedText<u8"集計：">;
inline constexpr Text kTallyColumns[] = {
    fixedText<u8"値">, fixedText<u8"手札の数">, fixedText<u8"確率％">, fixedText<u8"何回に一回">,
    fixedText<u8"以上の手札の数">, fixedText<u8"以上の確率％">, fixedText<u8"以上の何回に一回">,
};
inline constexpr Text kTallyMean[] = {fixedText<u8"平均：">, fixedText<u8"（">, fixedText<u8"）\n">};
// The hands drawn at random (--sample): the heading, or the heading of those drawn among a
// condition's hands around the condition; each hand's number before its cards, kTableSeparator
// between two cards and kSampleStageJoin between two stages.
inline constexpr Text kSampleHeading = fixedText<u8"見本の手札：\n">;
inline constexpr Text kSampleHeadingOf[] = {
    fixedText<u8"見本の手札（">, fixedText<u8" を満たす手札から）：\n">,
};
inline constexpr Text kSampleNumber = fixedText<u8"：">;
inline constexpr Text kSampleStageJoin = fixedText<u8" ＋ ">;
// Its spread, the variance as an exact fraction and the standard deviation.
inline constexpr Text kTallySpread[] = {
    fixedText<u8"分散：">, fixedText<u8"（標準偏差 ">, fixedText<u8"）\n">,
};
// The names of the kinds, and of both kinds of monster together.
inline constexpr Text kHighLevelName = fixedText<u8"上級モンスター">;
inline constexpr Text kLowLevelName = fixedText<u8"下級モンスター">;
inline constexpr Text kSpellsName = fixedText<u8"魔法">;
inline constexpr Text kTrapsName = fixedText<u8"罠">;
inline constexpr Text kMonstersName = fixedText<u8"モンスター">;
// Column names: the result, its hands, its percentage, once in how many hands.
inline constexpr Text kTableColumns[] = {
    fixedText<u8"結果">, fixedText<u8"手札の数">, fixedText<u8"確率％">, fixedText<u8"何回に一回">,
};
// The first column's name in a table of conditions.
inline constexpr Text kTableConditionColumn = fixedText<u8"条件">;
// The names of the six summary results in the table.
inline constexpr Text kMonstersOnlyName = fixedText<u8"モンスターのみ">;
inline constexpr Text kNoSummonableMonsterName = fixedText<u8"召喚できるモンスターなし">;
inline constexpr Text kSpellsOnlyName = fixedText<u8"魔法カードのみ">;
inline constexpr Text kTrapsOnlyName = fixedText<u8"罠カードのみ">;
inline constexpr Text kNoMonsterName = fixedText<u8"モンスターなし">;
inline constexpr Text kOneOfEachName = fixedText<u8"モンスター・魔法・罠が各1枚以上">;
inline constexpr Text kTableSplitParts[] = {
    fixedText<u8"モンスター">, fixedText<u8"・魔法">, fixedText<u8"・罠">,
};
// The "once in" column of a result that cannot occur.
inline constexpr Text kTableNever = fixedText<u8"なし">;
// A combination of ranges that is no deck, left out: the deck's heading and with groups
// kTableSeparator then the groups' line, then why: its size, outside the
// smallest and the largest deck (a number after each part but the last), or the kind whose
// groups hold more than the deck's count of it (its name and the count).
inline constexpr Text kTableLeftOutSize[] = {
    fixedText<u8"：">, fixedText<u8"枚から">, fixedText<u8"枚ではないので省きました\n">,
};
inline constexpr Text kTableLeftOutKind[] = {
    fixedText<u8"：">, fixedText<u8"のグループがデッキの">, fixedText<u8"枚を超えるので省きました\n">,
};
// How a count compared by each relation reads after the count, as the page's form writes a
// condition: "1枚以上".
inline constexpr Text kAtLeastReading = fixedText<u8"枚以上">;
inline constexpr Text kAtMostReading = fixedText<u8"枚以下">;
inline constexpr Text kEqualReading = fixedText<u8"枚ちょうど">;
inline constexpr Text kNotEqualReading = fixedText<u8"枚以外">;
inline constexpr Text kGreaterReading = fixedText<u8"枚より多い">;
inline constexpr Text kLessReading = fixedText<u8"枚より少ない">;
// The parts of a split, all together, as a heading names them.
inline constexpr Text kSplitsName = fixedText<u8"モンスター・魔法・罠">;
// The summary of ranges: a title for each condition or summary result, the columns of the
// deck, of each group with a range (its name) and of each hand size (a number between).
inline constexpr Text kChoiceCondition = fixedText<u8"条件：">;
inline constexpr Text kChoiceResult = fixedText<u8"結果：">;
inline constexpr Text kChoiceUnit = fixedText<u8"（確率％）\n">;
inline constexpr Text kChoiceTally = fixedText<u8"集計：">;
inline constexpr Text kChoiceMeanUnit = fixedText<u8"（平均）\n">;
inline constexpr Text kChoiceDeckColumn = fixedText<u8"デッキ">;
inline constexpr Text kChoiceHandColumn[] = {fixedText<u8"手札">, fixedText<u8"枚">};
// Before the highest percentage of a condition at a hand.
inline constexpr Text kChoiceBest = fixedText<u8"★">;

// clang-format on

}  // namespace zanberg::text

#endif  // ZANBERG_TEXT_TEXTS_H_
