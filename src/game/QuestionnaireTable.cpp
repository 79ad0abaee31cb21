// The sixty questions of a run, in the order they are posed, as plain data. Each answer's
// effects are written in the notation of Questionnaire.h so that a row can be checked at a
// glance; Questionnaire() parses them once. Texts are UTF-8 here and become code page 932
// when the table is parsed.
//
// A question with two variants lists variant 0 first. Where both variants ask the same thing
// (107, 109, 117) the second offers other names, so a second run does not see the same list.
#include "game/Questionnaire.h"

namespace qb {

// A table of data, as long as the questionnaire, with no logic in it.
const std::vector<QuestionSource>& QuestionnaireTable() {  // NOLINT(readability-function-size)
  // clang-format off
  static const std::vector<QuestionSource> table = {
    // 1: Years with the circle: sets the starting level.
    {1, {
        {"クオーベル歴は何年ですか", {
            {"1年未満", "Lv = 1"},
            {"1,2年", "Lv = 2"},
            {"3～5年", "Lv = 3"},
            {"6年～9年", "Lv = 4, Affinity +R(3)"},
            {"10年以上", "Lv = 5, Affinity +R(5)"},
        }},
    }},
    // 3: When the player first heard of it: multiplies or raises that level.
    {3, {
        {"クオーベルを初めて知ったのはいつですか", {
            {"小学生の時", "Lv x3, Affinity +R(3), item 2"},
            {"中学生の時", "Lv x2, Affinity +R(3)"},
            {"高校生の時", "Lv + Lv div 2 + 1"},
            {"高校卒業後～22歳", "Lv + Lv div 3 + 1, Affinity +R(5)"},
            {"23歳以降", "Lv + Lv div 4 + 1"},
        }},
    }},
    // 5: Sets the starting HP from the level reached so far.
    {5, {
        {"性別はなんですか", {
            {"男", "Hp = 10 x Lv, Attack = 1, Affinity +R(5)"},
            {"女", "Hp = 8 x Lv, Creativity = 1"},
        }},
    }},
    // 7: A warm-up that only sounds out the player's mood.
    {7, {
        {"はい、というわけで、こんな風にやっていきますからね", {
            {"はーい", "Sociability +1, Affinity +R(5)"},
            {"ふん", "Darkness +1, Weirdness +1"},
            {"....", "Sociability -1"},
        }},
    }},
    // 9: Another warm-up.
    {9, {
        {"なるべく正直に、常識的に答えるようにしてね♪", {
            {"はーい", "Sociability +1, Affinity +R(5)"},
            {"ふん", "Darkness +1, Weirdness +1"},
            {"....", "Sociability -1"},
        }},
        {"嘘とかで答えちゃだめだよ？", {
            {"はい！", "Sociability +1, Affinity +R(5)"},
            {"やなこった", "Darkness +1, Weirdness +1"},
            {"ギクリ", "Sociability -1"},
        }},
    }},
    // 11: Games cleared, or where the player first heard of the circle.
    {11, {
        {"QBのゲームはどれくらいクリア(EDを見る)しましたか", {
            {"ほとんど全部", "Lv +3, item 19"},
            {"けっこうしたと思う", "Lv +2"},
            {"半分はしたかな", "Lv +1"},
            {"まあまあ", "-"},
            {"ちょっと", "Lv -1"},
        }},
        {"QBを最初に知ったのは、どこででしたか？", {
            {"雑誌", "Lv +3, item 60"},
            {"ネットで偶然", "Weirdness +1"},
            {"ドガドガ動画から", "Musicality +1"},
            {"小説から", "Intellect +1"},
            {"友達から", "Spirit -1"},
        }},
    }},
    // 13: The shop, or the music CDs. Someone with none is spared the next question.
    {13, {
        {"QB SHOPの利用回数はどれくらい？", {
            {"数えきれない", "Lv +3, Musicality +3, item 7"},
            {"4,5回", "Lv +2, Musicality +2"},
            {"2,3回", "Lv +1, Musicality +1"},
            {"1回", "Control +1"},
            {"0", "skip 1"},
        }},
        {"QB の音楽CDは何枚持っている？", {
            {"ほとんど", "Lv +3, Musicality +3, item 61"},
            {"20枚くらい", "Lv +2, Musicality +2"},
            {"10枚くらい", "Lv +1, Musicality +1"},
            {"5枚以下", "Control +1"},
            {"0", "skip 1"},
        }},
    }},
    // 15: A music producer, or the author's novels. The level bonus is for players far along.
    {15, {
        {"ねじまき文鳥さんの曲は好きですか", {
            {"大好き", "Love +1, Musicality +2, if Lv >= 7 also Lv +3, Affinity +R(5)"},
            {"普通", "Musicality +1, if Lv >= 7 also Lv +2"},
            {"局所的にQBぽい部分はいいが手放しではない", "Intellect +1, Musicality +1, Creativity +1, if Lv >= 7 also Lv +1"},
            {"興味ない", "Creativity -1, Affinity -R(5)"},
            {"嫌い", "Darkness +1, Weirdness +1, if Lv >= 7 also Lv -2"},
        }},
        {"鳥羽原透さんの小説は好きですか", {
            {"大好き", "Love +1, Musicality +2, if Lv >= 7 also Lv +3, Affinity +R(5), item 62"},
            {"まあまあ好き", "Musicality +1, if Lv >= 7 also Lv +2"},
            {"普通", "Intellect +1, Musicality +1, Creativity +1, if Lv >= 7 also Lv +1"},
            {"読んだことない", "Creativity -1, Affinity -R(5)"},
            {"嫌い", "Darkness +1, Weirdness +1, if Lv >= 7 also Lv -2"},
        }},
    }},
    // 17: The serial.
    {17, {
        {"連載「ほしくず回覧板」は読んでいますか？", {
            {"全部読んでいる", "Lv +1, Intellect +1, Spirit +1, Affinity +R(5), item 31"},
            {"まあまあ読んでいる", "Intellect +1, Affinity +R(3)"},
            {"思い出した時", "Mystery +1"},
            {"滅多に読まない", "Darkness +1, Creativity -1"},
            {"知らない", "Lv -1"},
        }},
    }},
    // 19: Making games. Someone who never wanted to is spared the next two questions.
    {19, {
        {"自分でゲームを作ったことがありますか？", {
            {"けっこう作っている", "Attack +3, Creativity +3, item 30"},
            {"昔はけっこう作ってた", "Attack +2, Creativity +2"},
            {"1つか2つ作った", "Attack +1, Creativity +1"},
            {"作りたいけど作ったことない", "Mystery +1"},
            {"作ろうと思ったことはない", "skip 2"},
        }},
    }},
    // 21: Drawing, or board games from abroad.
    {21, {
        {"絵はかきますか？", {
            {"ほとんどオリジナルを描く", "Attack +2, Spirit +1, Creativity +3"},
            {"二次創作とオリジナルを描く", "Attack +1, Creativity +2"},
            {"ほとんど二次創作を描く", "Darkness +1, Creativity +1"},
            {"描かない", "Mystery +1"},
        }},
        {"QBとは関係なく、外国のｱﾅﾛｸﾞｹﾞｰﾑはしたことがありますか？", {
            {"すごろく屋にも行ったことあるし", "Intellect +2, Control +2, Creativity +2"},
            {"けっこうやってる", "Intellect +1, Control +1, Creativity +1"},
            {"ちょっとだけなら", "Intellect +1"},
            {"やったことない", "Mystery +1"},
        }},
    }},
    // 23: Making music, or puzzles.
    {23, {
        {"音楽は作りますか？", {
            {"よく作る", "Musicality +3, Creativity +2"},
            {"たまに作る", "Musicality +2, Creativity +1"},
            {"作らない", "Mystery +1"},
        }},
        {"パズル出版ヒラメキ亭のパズルはやりますか？", {
            {"問題を応募したことさえある", "Intellect +4, Creativity +1"},
            {"よくやる", "Intellect +3"},
            {"時々やる", "Intellect +2"},
            {"たまーに", "Intellect +1"},
            {"全然やらない", "Mystery +1"},
        }},
    }},
    // 25: The summer festival. Someone who never went is not asked about its prizes.
    {25, {
        {"QB夏祭りに参加したことがありますか？", {
            {"2004年からずっと参加", "Lv +1, Love +3, Sociability +4, Creativity +4, Affinity +R(5), item 38"},
            {"3回以上は参加", "Love +2, Sociability +3, Creativity +3, Affinity +R(3)"},
            {"2回参加", "Love +1, Sociability +2, Creativity +2"},
            {"1回参加", "Creativity +1"},
            {"参加経験なし", "Darkness +1, Love -1, Sociability -1, Creativity -1, skip 1"},
        }},
    }},
    // 27: Prizes at the summer festival.
    {27, {
        {"QB夏祭りで何かの賞を受賞したことがありますか？", {
            {"3つ以上受賞した", "Lv +2, Intellect +2, Sociability +2, Creativity +2, Affinity +R(15), item 40"},
            {"2つ受賞した", "Lv +1, Intellect +1, Sociability +1, Creativity +1, Affinity +R(10), item 41"},
            {"1つ受賞した", "Affinity +R(5)"},
            {"受賞したことない", "-"},
        }},
    }},
    // 29: The quiz contest. Someone who never entered is not asked about winning it.
    {29, {
        {"QBクイズ大会に参加(エントリー)したことがありますか？", {
            {"4回以上ある", "Lv +2, Love +3, Sociability +4, Control +2, Affinity +R(5), item 27"},
            {"3回以上は参加", "Lv +1, Love +2, Sociability +3, Control +1, Affinity +R(3)"},
            {"2回参加", "Love +1, Sociability +2"},
            {"1回参加", "Sociability +1"},
            {"参加経験なし", "Sociability -1, skip 1"},
        }},
    }},
    // 31: Quiz wins.
    {31, {
        {"QBクイズ大会で優勝したことはありますか？", {
            {"3回以上優勝した", "Attack +2, Intellect +4, Sociability +2, Affinity +R(15), item 1"},
            {"2回優勝した", "Attack +1, Intellect +3, Sociability +1, Affinity +R(10)"},
            {"1回優勝した", "Intellect +2, Affinity +R(5)"},
            {"準優勝ならある", "Intellect +1"},
            {"ない", "-"},
        }},
    }},
    // 33: The radio show, or uploaded videos.
    {33, {
        {"QBラジオは聞いたことがありますか？", {
            {"数えきれないくらい何回もある", "Lv +2, Love +2, Control +2, Musicality +3, Affinity +R(15), item 37"},
            {"3,4回くらいは聞いたことある", "Lv +1, Love +1, Control +1, Musicality +2, Affinity +R(10)"},
            {"1,2回", "Musicality +1, Affinity +R(5)"},
            {"聞いたことない", "-"},
        }},
        {"ドガドガ動画にQBの動画を投稿したことがありますか？", {
            {"数えきれないくらい何回もある", "Lv +2, Creativity +3, Affinity +R(15), item 63"},
            {"3,4回くらい", "Lv +1, Creativity +2, Affinity +R(10)"},
            {"1,2回", "Creativity +1, Affinity +R(5)"},
            {"ない", "-"},
        }},
    }},
    // 35: Live broadcasts. Someone who never watches is not asked which programme is best.
    {35, {
        {"ゆらゆらライブでのQBの生放送はどれくらい見ていますか？", {
            {"アラームを入れてほとんど見ている", "Lv +2, Control +2, Affinity +R(10), item 21"},
            {"気付いたら見ている", "Lv +1, Control +1, Affinity +R(5)"},
            {"告知があった時など、極たまに見ている", "-"},
            {"見たことない", "Control +2, Affinity +R(15), skip 1"},
        }},
    }},
    // 37: The favourite programme; the third is member M's.
    {37, {
        {"QBの生放送の中で、どの番組が一番好きですか？", {
            {"作家たちの夜ふかし放送", "Intellect +2, Affinity +R(5), item 42"},
            {"とるばのお絵かき生放送", "Lv +1, Spirit +1, Sociability +2, Affinity +R(10)"},
            {"まるめろのゆるゆる放送", "Love +2, Creativity -2, Affinity +R(5), item 44"},
            {"QB音楽部ライブ", "Control +2, Musicality +2, item 43"},
            {"深夜の謎解き会議", "Intellect +2, Darkness +1, Control +2, Affinity +R(5), item 15"},
        }},
    }},
    // 39: Meet-ups with TORVA.
    {39, {
        {"QBオフ(torvaが参加しているオフ)にはどれくらい参加したことがありますか？", {
            {"数えきれない", "Lv +3, Sociability +5, Affinity +R(30), item 32"},
            {"3,4回くらい", "Lv +2, Sociability +4, Affinity +R(20)"},
            {"2回", "Lv +1, Sociability +3, Affinity +R(10)"},
            {"1回", "Sociability +2"},
            {"参加したことはない", "Sociability -1, Mystery +1"},
        }},
    }},
    // 41: Booths at fan events. Someone who never went is not asked about sketches.
    {41, {
        {"同人イベントでのQB関連ブース(torva不在や、ﾌｧﾝﾌﾞｰｽでも可)にはどれくらい行ったことがありますか？", {
            {"数えきれない", "Lv +2, Sociability +3, item 22"},
            {"3,4回くらい", "Lv +1, Sociability +4"},
            {"2回", "Sociability +1"},
            {"1回", "-"},
            {"参加したことはない", "Sociability -1, Mystery +1, skip 1"},
        }},
    }},
    // 43: Sketches drawn by TORVA.
    {43, {
        {"とるばさんにスケブを描いたもらったことがありますか？", {
            {"数えきれない", "Lv +2, Love +4, Sociability +4, Affinity +R(20), item 45"},
            {"3,4回くらい", "Lv +1, Love +3, Sociability +3, Affinity +R(15)"},
            {"2回", "Love +2, Sociability +2, Affinity +R(10)"},
            {"1回", "Love +1, Sociability +1, Affinity +R(5)"},
            {"ない", "-"},
        }},
    }},
    // 45: Followers on the microblog.
    {45, {
        {"ツブヤキーノで、QBファンに何人フォローされていますか？", {
            {"10人以上", "Love +2, Sociability +2"},
            {"5～9人", "Love +1, Sociability +1"},
            {"3人から4人", "-"},
            {"1人か2人", "Control +1"},
            {"いない", "Intellect -1, Darkness +1, Control -1"},
        }},
    }},
    // 47: Friends on the social network.
    {47, {
        {"ナカマップのマイフレンドに、QBファンは何人いますか？", {
            {"10人以上", "Attack +1, Love +2, Sociability +4, Affinity +R(10)"},
            {"5～9人", "Love +1, Sociability +3, Affinity +R(5)"},
            {"3人から4人", "Sociability +2"},
            {"1人か2人", "Sociability +1, Control +1"},
            {"いない", "Darkness +1, Sociability -1, Control -1"},
        }},
    }},
    // 49: The card game with tournaments.
    {49, {
        {"「ミルフィーユ・デュエル」はやったことがありますか？", {
            {"大会に出た", "Attack +2, Intellect +2, Sociability +3, Affinity +R(10), item 46"},
            {"やった", "Attack +1, Intellect +1, Sociability +2, Affinity +R(5)"},
            {"ちょっとだけやった", "Affinity -R(5)"},
            {"やってない", "Lv -1"},
            {"無関心", "Spirit -1, Darkness +1"},
        }},
    }},
    // 51: The dungeon game.
    {51, {
        {"「ねむり姫の迷宮」はやったことがありますか？", {
            {"LV90以上のキャラがある", "Attack +4, item 18"},
            {"LV75以上", "Attack +3"},
            {"LV40以上", "Attack +2"},
            {"やったことはある", "Attack +1"},
            {"やったことない", "-"},
        }},
    }},
    // 53: The shooting game, or the runner.
    {53, {
        {"「スターダスト・トレイン」はやったことがありますか？", {
            {"あるし、EXTREAMもクリアできるし", "Attack +3, Affinity +R(20), item 47"},
            {"HARDくらいまでなら", "Attack +2, Affinity +R(5)"},
            {"まあやった", "Attack +1"},
            {"ほとんどやってない", "-"},
            {"やったことない", "-"},
        }},
        {"「ほうき星ランナー」はやったことがありますか？", {
            {"あるし、何度もクリアしたし", "Attack +3, Affinity +R(20), item 47"},
            {"1回はクリアした", "Attack +2, Affinity +R(5)"},
            {"途中までだけどやった", "Attack +1"},
            {"ほとんどやってない", "-"},
            {"やったことない", "-"},
        }},
    }},
    // 55: The game whose monsters the fans named and drew, or drawings for TORVA's works.
    {55, {
        {"「もこもこ牧場物語」の名前募集と絵募集はどうでしたか？", {
            {"名前募集、絵募集両方に採用された", "Spirit +1, Creativity +2"},
            {"名前募集だけ採用された", "Spirit +1, Creativity +1"},
            {"絵募集だけ採用された", "Creativity +1"},
            {"採用されてないけど好き", "-"},
            {"採用されてないしあまり好きじゃない", "Darkness +1, Affinity -R(20)"},
        }},
        {"絵を描いて、とるばさんの創作（ゲームや動画等)に協力したことがありますか", {
            {"3回以上", "Spirit +1, Creativity +2"},
            {"2回", "Spirit +1, Creativity +1"},
            {"1回", "Creativity +1"},
            {"したことない", "-"},
        }},
    }},
    // 57: Two works; they differ in subject and in the item of answer 1.
    {57, {
        {"「月夜のオルゴール」は好きですか", {
            {"大好き", "Spirit +1, Love +1, Affinity +R(10)"},
            {"普通", "Intellect +1"},
            {"好きじゃない", "Darkness +1, Love -1"},
        }},
        {"「フワフワ島の冒険」は好きですか", {
            {"大好き", "Spirit +1, Love +1, Affinity +R(10), item 6"},
            {"普通", "Intellect +1"},
            {"好きじゃない", "Darkness +1, Love -1"},
        }},
    }},
    // 59: Summer.
    {59, {
        {"夏について", {
            {"汗だらだらでも大好き", "Affinity +R(20), item 20"},
            {"クーラーあるなら好き", "-"},
            {"普通", "-"},
            {"冬派", "Attack +3, Affinity -R(10)"},
            {"温暖化が心配", "Affinity -R(20)"},
        }},
    }},
    // 61: Meeting TORVA. Someone who never did is not asked the next question.
    {61, {
        {"とるばさんに直接会ったことがありますか", {
            {"何回も会って遊んだことがある", "Sociability +3, Affinity +R(20), item 39"},
            {"5回くらい会った", "Sociability +2, Affinity +R(5)"},
            {"2,3回くらい", "Sociability +1"},
            {"1回だけ", "-"},
            {"ない", "skip 1"},
        }},
    }},
    // 63: Slept with TORVA.
    {63, {
        {"とるばさんと寝たことがありますか", {
            {"2回以上ある", "Intellect -3, Spirit -1, Darkness +2, Love +3, Weirdness +3, Affinity +R(20), item 11"},
            {"1回ある", "Intellect -2, Spirit -1, Darkness +1, Love +2, Weirdness +2, Affinity +R(15), item 11"},
            {"ない", "Intellect +1, Spirit +1, Control +1"},
        }},
    }},
    // 65: Member M. Someone who dislikes M is not asked about meeting M.
    {65, {
        {"まるめろさんは好きですか", {
            {"好き", "Love +1, Weirdness +1"},
            {"普通", "Control +1"},
            {"嫌い", "Intellect +1, Darkness +1, skip 1"},
        }},
    }},
    // 67: Meeting member M. Someone who never did is not asked the next question.
    {67, {
        {"まるめろさんに会ったことがありますか", {
            {"2回以上ある", "Sociability +2"},
            {"1回ある", "Sociability +1"},
            {"ない", "skip 1"},
        }},
    }},
    // 69: Slept with member M.
    {69, {
        {"まるめろさんと寝たことがありますか", {
            {"2回以上ある", "Attack +3, Darkness +3, Love +3, Weirdness +3, Affinity -R(50), item 48"},
            {"1回ある", "Attack +2, Darkness +2, Love +2, Weirdness +2, Affinity -R(30), item 48"},
            {"ない", "Spirit +1, Sociability +1"},
        }},
    }},
    // 71: Go.
    {71, {
        {"囲碁はしたことがありますか", {
            {"有段者", "Intellect +3, Affinity +R(15), item 3"},
            {"級位者", "Intellect +2, Affinity +R(10)"},
            {"ちょっとだけある", "Intellect +1, Affinity +R(5)"},
            {"全然ない", "-"},
        }},
    }},
    // 73: The rhythm game.
    {73, {
        {"「リズムねこ行進曲」は好きですか", {
            {"大好き", "Spirit +1, Musicality +2, Affinity +R(5)"},
            {"まあまあ", "Musicality +1"},
            {"興味ない", "Darkness +1, Musicality -1, Affinity -R(5)"},
            {"嫌い", "Darkness +2, Affinity -R(5)"},
        }},
    }},
    // 75: The favourite of five titles.
    {75, {
        {"次のゲームの中はどれが一番好きですか", {
            {"ブリキの勇者", "Attack +1, Affinity +R(5)"},
            {"からくり時計塔", "Control +1"},
            {"ぽかぽか学園", "Spirit +1, Love +1, Affinity +R(5)"},
            {"おしゃべり商店街", "Sociability +1"},
            {"しずかな図書館", "Intellect +1, Spirit +1"},
        }},
    }},
    // 77: The apprentice wizard game.
    {77, {
        {"「魔法使いの弟子ルル」はやったことがありますか？", {
            {"あるし好き", "Lv +1, Attack +1, Love +1, Affinity +R(5), item 19"},
            {"あるけど普通", "Lv +1, Attack +1, Darkness +1"},
            {"ない", "-"},
        }},
    }},
    // 79: The fairy forest game.
    {79, {
        {"「妖精の森のピクニック」はやったことがありますか？", {
            {"あるし好き", "Lv +1, Attack +1, Intellect +1, Affinity +R(5), item 49"},
            {"あるけど普通", "Lv +1, Attack +1, Darkness +1"},
            {"ない", "-"},
        }},
    }},
    // 81: The three egg kingdom games.
    {81, {
        {"「たまご王国」1・2・3はやったことがありますか？", {
            {"全部ある", "Lv +3, Attack +3, Affinity +R(5), item 50"},
            {"2つ", "Lv +2, Attack +2"},
            {"1つ", "Lv +1, Attack +1"},
            {"ない", "-"},
        }},
    }},
    // 83: Cola.
    {83, {
        {"ところでコーラは好きですか", {
            {"好き", "Lv +1, Attack +1, Affinity +R(5)"},
            {"普通", "-"},
            {"大好き", "Lv +1, Attack +2, Affinity +R(10), item 51"},
            {"嫌い", "Darkness +1, Love -1"},
            {"炭酸は飲めない", "Sociability -1, Affinity -R(10)"},
        }},
    }},
    // 85: The shooting stars game.
    {85, {
        {"「流れ星防衛隊」はどう思いますか", {
            {"好き", "Intellect +1, Affinity +R(5), item 52"},
            {"QBより好き", "Darkness +1, Affinity -R(5), item 53"},
            {"嫌い", "Darkness +1, Weirdness +1"},
            {"普通", "-"},
            {"興味ない", "-"},
        }},
    }},
    // 87: TORVA.
    {87, {
        {"とるばさんをどう思いますか", {
            {"結婚したい", "item 54"},
            {"大好き", "item 17"},
            {"普通", "Affinity -R(10)"},
            {"別に", "Affinity -R(15)"},
            {"嫌い", "Darkness +1, Weirdness +1, Affinity -R(20)"},
        }},
    }},
    // 89: Favourite character, or favourite work.
    {89, {
        {"次のうち、どのキャラが好きですか", {
            {"ルル", "Love +1"},
            {"ガンテツ", "Attack +1"},
            {"ミモザ", "-"},
            {"ドクター・ペンネ", "Affinity -R(5)"},
            {"ぬめりん", "Weirdness +1"},
        }},
        {"次のうち、どれが好きですか", {
            {"月夜のオルゴール", "Love +1"},
            {"スターダスト・トレイン", "Attack +1"},
            {"ぽかぽか学園", "-"},
            {"流れ星防衛隊", "Affinity -R(5)"},
            {"ぬめぬめ大作戦", "Weirdness +1"},
        }},
    }},
    // 91: Favourite character, or favourite kind of game.
    {91, {
        {"次のうち、どのキャラが好きですか", {
            {"勇者ジン", "Attack +1"},
            {"ひなげし姫", "Love +1"},
            {"メガネ博士", "Intellect +1, Affinity -R(5)"},
            {"村人A", "-"},
            {"月見うさぎのモチ", "Musicality +1, item 55"},
        }},
        {"QBの中のジャンルとして、どういうものが好きですか", {
            {"やり込み", "Attack +1"},
            {"ストーリー", "Creativity +1"},
            {"ちょっと変なミニゲーム", "Weirdness +1"},
            {"シューティングやアクション", "Control +1"},
            {"やおい", "Love +1"},
        }},
    }},
    // 93: The online village.
    {93, {
        {"「のんびり村オンライン」はどれくらいやりましたか？", {
            {"1年以上、そして今でも", "Lv +1, Attack +1, Love +1, Sociability +2, Affinity +R(10), item 56"},
            {"1年以上", "Lv +1, Attack +1, Love +1, Sociability +1, Affinity +R(10)"},
            {"半年くらい", "Affinity +R(5)"},
            {"1か月くらい", "Affinity +R(3)"},
            {"すぐやめた or やってない", "Darkness +1, Sociability -1"},
        }},
    }},
    // 95: The angel cat saga.
    {95, {
        {"「ねこ天使サーガ」はどれくらいやりましたか？", {
            {"1年以上、そして今でも", "Lv +1, Attack +1, Intellect +2, Love +1, Sociability +2, Affinity +R(10), item 57"},
            {"1年以上", "Lv +1, Attack +1, Intellect +1, Love +1, Sociability +1, Affinity +R(10)"},
            {"半年くらい", "Affinity +R(5)"},
            {"1か月くらい", "Affinity -R(5)"},
            {"すぐやめた or やってない", "Intellect -1, Darkness +1, Sociability -1"},
        }},
    }},
    // 97: The sailing game.
    {97, {
        {"「しおかぜ航海記」はどれくらいやりましたか？", {
            {"かなり、そして今でも", "Lv +1, Attack +1, Intellect +2, Love +1, Sociability +2, Affinity +R(10), item 58"},
            {"かなり", "Lv +1, Attack +1, Intellect +1, Love +1, Sociability +1, Affinity +R(10)"},
            {"そこそこ", "Affinity +R(5)"},
            {"まあまあちょっと", "Affinity -R(5)"},
            {"すぐやめた or やってない", "Intellect -1, Darkness +1, Sociability -1"},
        }},
    }},
    // 99: The mining town game.
    {99, {
        {"「炭鉱都市ガラクタ」はどこまでやりましたか？", {
            {"LV50以上", "Lv +1, Attack +3, Love +1, Affinity +R(10), item 59"},
            {"LV40以上", "Lv +1, Attack +2, Love +1, Affinity +R(7)"},
            {"LV30以上", "Lv +1, Attack +1, Affinity +R(5)"},
            {"LV20以上", "-"},
            {"LV10くらい or やってない", "Attack -1, Darkness +1"},
        }},
    }},
    // 101: Left or right.
    {101, {
        {"あくまで左右伝説的なことなんですけど、どっちですか", {
            {"→", "Spirit +1, Sociability +1, Affinity +R(10)"},
            {"←", "Spirit -1, Darkness +1, Weirdness +1, Affinity -R(5)"},
            {"ノンポリ", "Intellect -2, Spirit -1, Darkness +1, Weirdness +1, Affinity -R(10)"},
        }},
    }},
    // 103: The player's view of themself.
    {103, {
        {"自分のことをどう思いますか", {
            {"普通", "Attack -1, Spirit +1, Sociability +1, Control +1"},
            {"いい意味で狂ってる", "Attack +1, Spirit +1, Sociability -1, Control +2"},
            {"悪い意味で狂ってる", "Attack +1, Spirit -1, Darkness +1, Sociability -2"},
        }},
    }},
    // 105: Favourite person; the second is member M.
    {105, {
        {"誰が好きですか", {
            {"くろすけ", "Weirdness +2"},
            {"まるめろ", "Spirit -2, Darkness +1, Love +1, Control -1"},
            {"しのぶ丸", "Intellect +1, Sociability +1, Control +2, Creativity +1"},
            {"ハヤテ", "Attack +1, Spirit +2, Darkness -1, Control +1"},
            {"こよみ", "Intellect +1, Spirit +1"},
        }},
    }},
    // 107: Light or shadow.
    {107, {
        {"どっちが好きですか", {
            {"ヒカリ", "Spirit +1, Sociability +1"},
            {"カゲロウ", "Darkness +1, Weirdness +1"},
        }},
        {"どっちが好きですか", {
            {"天使ちゃん", "Spirit +1, Sociability +1"},
            {"悪魔くん", "Darkness +1, Weirdness +1"},
        }},
    }},
    // 109: Head or heart.
    {109, {
        {"どっちが好きですか", {
            {"カクカク", "Intellect +1, Control +1"},
            {"ルンルン", "Spirit +1, Musicality +1"},
        }},
        {"どっちが好きですか", {
            {"博士ネコ", "Intellect +1, Control +1"},
            {"歌うネコ", "Spirit +1, Musicality +1"},
        }},
    }},
    // 111: Favourite person; the first two are TORVA, by name and by handle.
    {111, {
        {"誰が好きですか", {
            {"鳥羽原透", "Intellect +1, Control +1"},
            {"とるばさん", "Spirit +1, Weirdness +1"},
            {"ソラオ", "Musicality +1, Creativity +1"},
            {"ヤミー", "Darkness +1, Love +1"},
            {"ゴンザ", "Attack +1, Darkness +1"},
        }},
    }},
    // 113: Favourite team.
    {113, {
        {"どのチームが好きですか", {
            {"チームひまわり", "Love +2, Control -1"},
            {"鋼鉄ブラザーズ", "Attack +2, Darkness +1"},
            {"頭脳集団メガネ", "Intellect +2"},
            {"闇夜の黒猫団", "Darkness +1, Sociability -1, Creativity +1"},
            {"謎の覆面隊", "Attack +1, Mystery +2"},
        }},
    }},
    // 115: The game ranking.
    {115, {
        {"QBゲームランキングの最高順位は？", {
            {"1位を取ったことがある", "Lv +3, Attack +3"},
            {"2位まで", "Lv +2, Attack +2"},
            {"3位まで", "Lv +1, Attack +1"},
            {"10位以上", "-"},
            {"参加経験なし", "Attack -1, Sociability -1"},
        }},
    }},
    // 117: The strongest character.
    {117, {
        {"この中で、誰が一番強いと思いますか", {
            {"ガンテツ", "Attack +1, Control +1"},
            {"ドクター・ペンネ", "Darkness +1, Mystery +1"},
            {"ひなげし姫", "Love +1, Sociability -1"},
            {"勇者ジン", "Spirit +1, Creativity +1"},
            {"ぬめりん", "Darkness +1, Weirdness +1"},
        }},
        {"この中で、誰が一番強いと思いますか", {
            {"暴れ牛ギュウタ", "Attack +1, Control +1"},
            {"影法師", "Darkness +1, Mystery +1"},
            {"ひよこ姫", "Love +1, Sociability -1"},
            {"絵描きのパレット", "Spirit +1, Creativity +1"},
            {"くねくね大王", "Darkness +1, Weirdness +1"},
        }},
    }},
    // 119: Visits to the circle's website.
    {119, {
        {"「QBガーデン」のトップページは1日に何回見ますか？", {
            {"たまにしか見ない", "Lv -1, item 4"},
            {"1回見るか見ないか", "Hp -5"},
            {"1回", "Control +1"},
            {"2回は見る", "Hp +5, Affinity +R(3)"},
            {"3回以上", "Lv +1, Affinity +R(5)"},
        }},
    }},
  };
  // clang-format on
  return table;
}

}  // namespace qb
