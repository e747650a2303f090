// The texts are kept exactly as written, spaces and line breaks included: some rows start
// with a space or carry several on purpose, to sit right in their widgets.
#include "ui/localization/TextSets.h"

namespace localization {

namespace {

// Holds the menu texts and font-size changes as compile-time tables and picks one set per system
// language. A lookup takes two steps: TextSetFor turns the engine's language into a TextSetId, and
// TextSetOf uses that id as an index into kSets. The font tables stand ahead of kSets because its
// entries keep spans over them rather than copies. Everything here is constant with static
// storage, so the views and references handed out stay valid for the whole run and there is no
// state to set up first.
constexpr FontSizeChange kKoreanFonts[] = {
    {"Reward_Menu.ReviewAskText", 30},
};
// Each widget string has to match, letter for letter, the name a dialog's builder registers, odd
// spellings such as ClostText included. The compiler sees plain text here and can't notice a
// mismatch, so renaming a widget means changing it in these tables too. Sizes are in the tables'
// own unit, which Localizing relates to the scene's through tableFontUnit.
constexpr FontSizeChange kRussianFonts[] = {
    {"Picture_Menu.CloseText", 30},
    {"Picture_Menu.SaveText", 30},
    {"Picture_Menu.BoastText", 30},
    {"Option_Menu.CloudLoadText", 20},
    {"Option_Menu.CloudSaveText", 20},
    {"Option_Menu.CloudNoticeText", 30},
    {"Reward_Menu.ReviewRewardYesText", 25},
    {"Boast_Menu.ClostText", 28},
    {"Boast_Menu.BoastText", 28},
};
// Names the same four widgets as the German table but can't be shared with it: the cloud load and
// save texts get 20 here and 25 there.
constexpr FontSizeChange kFrenchFonts[] = {
    {"Reward_Menu.ReviewRewardYesText", 30},
    {"Option_Menu.CloudNoticeText", 30},
    {"Option_Menu.CloudLoadText", 20},
    {"Option_Menu.CloudSaveText", 20},
};
constexpr FontSizeChange kGermanFonts[] = {
    {"Reward_Menu.ReviewRewardYesText", 30},
    {"Option_Menu.CloudNoticeText", 30},
    {"Option_Menu.CloudLoadText", 25},
    {"Option_Menu.CloudSaveText", 25},
};

// Row n sits at index n - 1, so row 10, the one kSaveIngRow names, is index 9: "Saving." in
// English. The position in the list alone decides the row; the trailing numbers are only comments.
// Leaving a string out still compiles, but it moves each later text up one row and leaves row 16
// empty, while a seventeenth string is a compile error. The closing braces hold the font changes,
// and an empty pair means the language has none.
constexpr TextSet kSets[] = {
    {TextSetId::English,
     "en",
     {
         "Boast",  // 1
         "Close",  // 2
         "Would you like to see a simple ad and receive a bonus?",  // 3
         "Yes",  // 4
         "No",  // 5
         "We will wait for your valued feedback ~",  // 6
         "Confirm",  // 7
         "Are you sure you want to quit?",  // 8
         "Save",  // 9
         "Saving.",  // 10
         "Load",  // 11
         "Loading.",  // 12
         "Prevent data loss with cloud storage. (Required for cell phone replacement)",  // 13
         "Please also download the [Tarnwheel - Brisklane] ~",  // 14
         "WATCH AD",  // 15
         "WATCH AD",  // 16
     },
     {}},
    {TextSetId::Korean,
     "ko",
     {
         "자랑 하기",  // 1
         "닫 기",  // 2
         "간단한 광고를 보시고 보너스를 받으시겠습니까?",  // 3
         "예",  // 4
         "아니오",  // 5
         "재밋게 즐겨주셔서 너무 감사해요.\n더 나은 게임이 되도록 열심히 노력하겠습니다.\n리뷰하나 남겨주시면 정말 큰 힘이 됩니다. 부탁드려요. (*´-｀*)",  // 6
         "확 인",  // 7
         "종료하시겠습니까?",  // 8
         "저장하기",  // 9
         "저장중입니다.",  // 10
         "불러오기",  // 11
         "로딩중입니다.",  // 12
         "클라우드 저장 기능으로 데이터 손실을 방지하세요. (핸드폰 교체시 필수)",  // 13
         " Tarnwheel - Brisklane 도 한번 다운받아보세요~",  // 14
         "광고보고 계속하기",  // 15
         "광고보고 3배받기",  // 16
     },
     {kKoreanFonts}},
    {TextSetId::Japanese,
     "ja",
     {
         "自慢する",  // 1
         "閉じる",  // 2
         "シンプルな広告を見てボーナスを受け取りたいですか？",  // 3
         "はい",  // 4
         "いいえ",  // 5
         "貴重なフィードバックをお待ちしています",  // 6
         "確定する",  // 7
         "本当に閉じてよろしいですか？",  // 8
         "保存する",  // 9
         "保存中",  // 10
         "読み込む",  // 11
         "読み込み中",  // 12
         "クラウドストレージを使って、データの損失を防ぎましょう（携帯電話を替える際に必要です）",  // 13
         "[ Tarnwheel ]もダウンロードしてください ~",  // 14
         "広告をみて続きを",  // 15
         "広告をみて3倍",  // 16
     },
     {}},
    {TextSetId::Chinese,
     "zh-Hant",
     {
         "誇耀",  // 1
         "關閉",  // 2
         "您想看一個簡單的廣告和得到獎分嗎？",  // 3
         "是",  // 4
         "否",  // 5
         "我們會等待您的寶貴意見〜",  // 6
         "確認",  // 7
         "您確定要退出？",  // 8
         "保存",  // 9
         "保存中。",  // 10
         "載入",  // 11
         "正在載入中。",  // 12
         "以雲存儲防止資料丟失。（手機更換時所需）",  // 13
         "還請下載\n[Tarnwheel - Brisklane]",  // 14
         "觀看廣告後繼續",  // 15
         "觀看廣告後獲得3倍",  // 16
     },
     {}},
    {TextSetId::Russian,
     "ru",
     {
         "Похвастаться",  // 1
         "Закрыть",  // 2
         "Хотите просмотреть простую рекламу и получить бонус?",  // 3
         "Да",  // 4
         "Нет",  // 5
         "Ваш отзыв очень важен для нас ~",  // 6
         "Подтвердить",  // 7
         "Вы уверены, что хотите выйти?",  // 8
         "Сохранить",  // 9
         "Сохранение.",  // 10
         "Загрузить",  // 11
         "Загрузка.",  // 12
         "Предотвратите потерю данных при помощи облачного хранилища данных. (Требуется при замене мобильного телефона)",  // 13
         "Пожалуйста, загрузите также\n [Tarnwheel - Brisklane]",  // 14
         "WATCH AD",  // 15
         "WATCH AD",  // 16
     },
     {kRussianFonts}},
    {TextSetId::French,
     "fr",
     {
         "Offre",  // 1
         "Fermer",  // 2
         "Voulez-vous voir une annonce simple et recevoir un bonus ?",  // 3
         "Oui",  // 4
         "Non",  // 5
         "Nous attendons vos commentaires précieux ~",  // 6
         "Confirmer",  // 7
         "Êtes-vous sûr de vouloir quitter ?",  // 8
         "Enregistrer",  // 9
         "Enregistrement",  // 10
         "Charger",  // 11
         "Chargement.",  // 12
         "Éviter la perte de données avec le stockage en nuage. (Obligatoire pour un remplacement de téléphone portable)",  // 13
         "S'il vous plaît, téléchargez aussi [ Tarnwheel ] ~",  // 14
         "WATCH AD",  // 15
         "WATCH AD",  // 16
     },
     {kFrenchFonts}},
    {TextSetId::German,
     "de",
     {
         "Stolz",  // 1
         "Schließen",  // 2
         "Möchtest du eine kurze Werbung sehen und einen Bonus erhalten?",  // 3
         "Ja",  // 4
         "Nein",  // 5
         "Wir warten auf dein geschätztes Feedback ~",  // 6
         "Bestätigen",  // 7
         "Bis du sicher, dass du abbrechen willst?",  // 8
         "Speichern",  // 9
         "Speichert.",  // 10
         "Laden",  // 11
         "Lädt.",  // 12
         "Verhindere Datenverlust mit Cloud-Speicherung. (Erforderlich bei Mobiltelefon-Wechsel)",  // 13
         "Bitte lade auch das    [Tarnwheel - Brisklane] ~",  // 14
         "WATCH AD",  // 15
         "WATCH AD",  // 16
     },
     {kGermanFonts}},
};

// Runs at compile time, comparing each entry's id with its position. If Korean (id 1) and Japanese
// (id 2) traded places, the loop would stop at i = 1 with id 2 and the build would fail. It walks
// the entries, not the enumerators, so an enumerator added at the end without its entry passes
// unnoticed; add both together.
constexpr bool SetsInIdOrder() {
    for (int i = 0; i < static_cast<int>(std::size(kSets)); ++i)
        if (static_cast<int>(kSets[i].id) != i) return false;
    return true;
}
static_assert(SetsInIdOrder(), "kSets is indexed by TextSetId");

}  // namespace

// As an example, ChineseSimplified gives TextSetId::Chinese, value 3, and TextSetOf then returns
// kSets[3], whose code is "zh-Hant".
TextSetId TextSetFor(engine::SystemLanguage language) {
    using L = engine::SystemLanguage;
    switch (language) {
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional: return TextSetId::Chinese;
    case L::French: return TextSetId::French;
    case L::German: return TextSetId::German;
    case L::Japanese: return TextSetId::Japanese;
    case L::Korean: return TextSetId::Korean;
    case L::Russian: return TextSetId::Russian;
    // Also takes in any language the engine's enum gains later, so a new one gets English without
    // a compiler warning until it has a case above.
    default: return TextSetId::English;
    }
}

// The index isn't range-checked: the id must be an enumerator that has an entry in kSets, as is
// true of each value TextSetFor returns. German, value 6, reaches the last entry.
const TextSet& TextSetOf(TextSetId id) { return kSets[static_cast<int>(id)]; }

}  // namespace localization
