/*
 * Turns the UTF-8 names embedded here into the bytes of the name file. EncodeNameFile takes the
 * checked list from NameList and passes the names one at a time through Cp932FromUtf8. A
 * duplicate, a wrong count or a failed conversion throws, so the caller gets a whole file or none.
 */
#include "Names.h"

#include <iconv.h>

#include <set>
#include <stdexcept>

namespace assetgen {

namespace {

// The townsfolk and wanderers of the game's world, one name a line: invented fantasy names
// in katakana and given names in kanji, in no particular order.
constexpr std::string_view kNames = R"(
アルメリク
灯里
ベルナーシュ
蒼汰
カシュミラ
澄乃
ドルトマ
朝陽
エリュシア
柚希
フィオネル
湊斗
ガルデン
紗月
ハルシエル
陽向
イルミナ
凛音
ジェルベス
奏多
カイラント
千紘
リュミエ
悠真
マルディーノ
琴葉
ネフェリス
壮真
オルガント
美宙
ペルシュカ
颯斗
クォーレン
菫
ラズベル
葵衣
セフィーネ
霧彦
トゥルカ
月乃丞
ウィスタル
雪緒
ヴァレンツ
玄馬
ザルトーク
早苗
ユーフェミ
稲穂
アズリエ
鶴吉
ブランカス
小夜
シルヴァネス
隼人
ディアトロ
楓
エメリス
詩織
ファルケナ
環
グリムソー
伊織
ヘルミオラ
七瀬
イザリオ
十和
ジャスパリオ
八尋
ケイロダン
風見
ルーネット
岳
ミスティア
渚
ノクタール
瑞穂
オフェリナ
燈也
パロメッタ
朔弥
キリエント
透
ロザリエンヌ
碧
サフィーラ
亜紀
ティモレン
健吾
ウルスラン
孝之助
ヴィオネラ
真昼
ゼフィルド
千草
ヤコブレン
秋穂
アルテジオ
宗二郎
ボルドワン
和葉
コルネッタ
夏樹
ダリューク
雛子
エステリカ
貴広
フリッツェン
文緒
ゴーヴェル
晴臣
ヒルデガン
巴菜
イグナリス
朱里
ジルベスト
慎之介
クラウディン
桐子
ルシアード
耕平
メルヴィエ
初穂
ナディエル
陸斗
オーベルン
織絵
ピエトラン
正臣
クロエラ
小雪乃
リヒトール
周吾
セレスティオ
葉月
タリスマ
玲於
ウェンドリク
美鶴
ヴォルフェン
日和
ザラヴェス
恭平
アマリエ
宵
ベアトリン
清三郎
シャルマン
若菜
ドミトール
創
エルンスタ
桜子
フローレア
直央
グスタール
絢
ハインツェ
大吾
イシュタロ
鈴音
ジョスリエ
瑛輔
カトレア
芙美
ラングリフ
光太
マティアン
杏奈
ネーヴェル
紘一
オスカリオ
万里
パトリーヌ
晶
クラリーゼ
拓海
ロイエンタ
結衣
ジグラント
弥生
テオドラン
航
ウルリッサ
沙耶
ヴァルトリス
圭吾
アシュレン
美琴
ベルトリオ
周平
チェルシア
睦月
デュラミス
菜摘
エーリヒト
仁
フェリスタ
純平
ガブリエン
瑠璃
ホルヴァン
蓮司
イヴェリナ
千早
ジークレン
栞
カミーユン
楓馬
ラウリエン
乙華
モルガリエ
甚八
ニコラディ
雫
カルミエラ
冬馬
トリスベル
凪沙
ヴェルミオン
柊吾
オリヴェット
紬
リスベリア
志乃舞
アントリエ
遥斗
)";

}  // namespace

std::string Cp932FromUtf8(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's value for a failure
  if (converter == iconv_t(-1)) throw std::runtime_error("this system's iconv lacks CP932");
  std::string in(utf8);
  // Code page 932 needs at most two bytes per character and UTF-8 at least one, so this always has
  // room. One three-byte kanji gets 22 bytes and uses 2.
  std::string out(in.size() * 2 + 16, '\0');
  char* inPointer = in.data();
  std::size_t inLeft = in.size();
  char* outPointer = out.data();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
  // Closing before the result is checked keeps the throw below from leaking the converter.
  iconv_close(converter);
  if (result == std::size_t(-1) || inLeft != 0)
    throw std::runtime_error("a name has no code page 932 form: " + std::string(utf8));
  // iconv lowers outLeft by what it wrote, so this trims the unused tail.
  out.resize(out.size() - outLeft);
  return out;
}

std::vector<std::string> NameList() {
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::size_t begin = 0;
  while (begin < kNames.size()) {
    std::size_t end = kNames.find('\n', begin);
    if (end == std::string_view::npos) end = kNames.size();
    const std::string name(kNames.substr(begin, end - begin));
    // The raw string opens with a line break, so its first line is empty and must not count as a
    // name.
    if (!name.empty()) {
      // The set serves just to detect repeats; the vector keeps the source order.
      if (!seen.insert(name).second) throw std::runtime_error("name listed twice: " + name);
      names.push_back(name);
    }
    begin = end + 1;
  }
  if (names.size() != kNameCount)
    throw std::runtime_error("the name list holds " + std::to_string(names.size()) +
                             " names instead of " + std::to_string(kNameCount));
  return names;
}

std::string EncodeNameFile() {
  std::string file;
  // Converting name by name lets the error message quote the one that failed.
  for (const std::string& name : NameList()) file += Cp932FromUtf8(name) + "\r\n";
  return file;
}

}  // namespace assetgen
