import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The lobby: who is playing and what they hold along the top, the game families in the middle, the
// tables to sit at below them, and the bar of everyday actions at the bottom.
CanvasNode {
    name: "Canvas"

    // A game family's tile: a felt window framed in gold, a small fan of cards and the family's name.
    component FamilyTile: Node {
        id: tile
        property string title: ""
        property string subtitle: ""
        property var cards: []
        property real cardScale: 1
        PictureItem {
            source: Theme.tableFelt
            radius: 36
            outlineColor: Theme.gold
            outlineWidth: 8
            shadow: 22
        }
        Node {
            anchoredPosition: Qt.point(0, tile.height * 0.1)
            sizeDelta: Qt.point(10, 10)
            Repeater {
                model: tile.cards
                Card {
                    required property var modelData
                    required property int index
                    suit: modelData[0]
                    rank: modelData[1]
                    pivot: Qt.point(0.5, 0)
                    anchoredPosition: Qt.point((index - (tile.cards.length - 1) / 2) * 56 * tile.cardScale,
                                               -150 * tile.cardScale)
                    nodeRotation: -(index - (tile.cards.length - 1) / 2) * 14
                    sizeDelta: Qt.point(170 * tile.cardScale, 242 * tile.cardScale)
                }
            }
        }
        Node {
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 40)
            sizeDelta: Qt.point(-40, tile.subtitle === "" ? 120 : 190)
            PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.82); radius: 26; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }
            Label {
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                sizeDelta: Qt.point(-20, 110)
                text: tile.title
                pixelSize: 50
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                active: tile.subtitle !== ""
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 10)
                sizeDelta: Qt.point(-20, 76)
                text: tile.subtitle
                pixelSize: Theme.secondaryText
                color: Theme.textLight
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    Node {
        name: "Panelbackrund"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { source: Theme.tableFelt }
    }

    // The player: portrait, name, and the balance in dollars and in Syrian pounds.
    Panel {
        name: "PNL_PlayerSummary"
        pattern: false
        padding: 18
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -18)
        sizeDelta: Qt.point(1048, 330)

        ButtonNode {
            name: "UI_ProfileAvatarButton"
            raycastTarget: true
            anchorMin: Qt.point(1, 0.5)
            anchorMax: Qt.point(1, 0.5)
            pivot: Qt.point(1, 0.5)
            sizeDelta: Qt.point(200, 200)
            PictureItem { color: Theme.goldPale; gradientTo: Theme.goldDark; radius: 100; outlineColor: Theme.goldEdge; outlineWidth: 4 }
            Node {
                sizeDelta: Qt.point(176, 176)
                PictureItem { color: Theme.felt; gradientTo: Theme.feltDark; radius: 88 }
                Node {
                    name: "IMG_PlayerAvatar"
                    sizeDelta: Qt.point(164, 164)
                    PictureItem { source: Theme.avatar("falcon"); radius: 82; preserveAspect: true }
                }
            }
        }
        Label {
            name: "Name_Text"
            text: "اللاعب"
            pixelSize: 44
            bold: true
            color: Theme.goldLight
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(1, 1)
            anchoredPosition: Qt.point(-225, 0)
            sizeDelta: Qt.point(-225, 90)
        }
        // The balance: a coin, the dollars, and the pounds under them.
        Node {
            name: "UI_WalletBalanceFrame"
            anchorMin: Qt.point(1, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(1, 0)
            anchoredPosition: Qt.point(-225, 4)
            sizeDelta: Qt.point(560, 128)
            PictureItem { color: Theme.walnutDeep; radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.8); outlineWidth: 2 }
            Node {
                anchorMin: Qt.point(1, 0.5)
                anchorMax: Qt.point(1, 0.5)
                pivot: Qt.point(1, 0.5)
                anchoredPosition: Qt.point(-14, 0)
                sizeDelta: Qt.point(88, 88)
                PictureItem { source: Theme.coin; preserveAspect: true }
            }
            Label {
                name: "coinstext"
                text: "0 $"
                family: Theme.latinFont
                pixelSize: 40
                bold: true
                color: Theme.ivory
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(1, 0.5)
                anchoredPosition: Qt.point(-118, -4)
                sizeDelta: Qt.point(-130, 0)
            }
            Label {
                name: "coinssyptext"
                text: "0 nsp"
                family: Theme.latinFont
                pixelSize: Theme.smallestText
                color: Theme.textMuted
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0.5)
                pivot: Qt.point(1, 0.5)
                anchoredPosition: Qt.point(-118, 6)
                sizeDelta: Qt.point(-130, 0)
            }
        }
        GoldButton {
            name: "BTN_Recharge"
            text: "شحن"
            pixelSize: 40
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(0, 0)
            pivot: Qt.point(0, 0)
            sizeDelta: Qt.point(190, 132)
        }
    }

    Label {
        name: "TXT_ChooseGame"
        text: "اختر لعبتك"
        pixelSize: Theme.headingText
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
        anchoredPosition: Qt.point(0, 665)
        sizeDelta: Qt.point(900, 100)
    }

    // The family carousel: the chosen family in front, the others at its sides.
    Node {
        name: "PNL_GameFamilies"
        anchoredPosition: Qt.point(0, 215)
        sizeDelta: Qt.point(1080, 780)
        FamilyTile {
            name: "IMG_GameMode_Left"
            title: "تريكس"
            cards: [["Hearts", "K"], ["Spades", "Q"], ["Diamonds", "J"]]
            cardScale: 0.62
            anchoredPosition: Qt.point(-400, 0)
            sizeDelta: Qt.point(300, 560)
            nodeScale: 1
        }
        FamilyTile {
            name: "IMG_GameMode_Right"
            title: "كونكان"
            cards: [["Clubs", "7"], ["Clubs", "8"], ["Clubs", "9"]]
            cardScale: 0.62
            anchoredPosition: Qt.point(400, 0)
            sizeDelta: Qt.point(300, 560)
        }
        FamilyTile {
            name: "IMG_GameMode_Center"
            title: "طرنيب"
            subtitle: "41 و 61 نقطة"
            cards: [["Spades", "A"], ["Hearts", "K"], ["Clubs", "Q"], ["Diamonds", "J"]]
            sizeDelta: Qt.point(600, 780)
        }
    }

    // Which of the three the carousel shows.
    Node {
        name: "PNL_CarouselDots"
        anchoredPosition: Qt.point(0, -232)
        sizeDelta: Qt.point(160, 30)
        Repeater {
            model: 3
            Node {
                required property int index
                anchoredPosition: Qt.point((index - 1) * 50, 0)
                sizeDelta: Qt.point(index === 1 ? 28 : 20, index === 1 ? 28 : 20)
                PictureItem { color: index === 1 ? Theme.goldLight : Theme.withAlpha(Theme.ivory, 0.45); radius: 14 }
            }
        }
    }

    GoldButton {
        name: "FreeTable_Button " // with its trailing blank, as the launcher looks for it
        text: "طاولة مجانية"
        quiet: true
        anchoredPosition: Qt.point(-262, -405)
        sizeDelta: Qt.point(500, 160)
    }
    GoldButton {
        name: "BTN_EliteTable"
        text: "طاولات النخبة"
        anchoredPosition: Qt.point(262, -405)
        sizeDelta: Qt.point(500, 160)
    }
    GoldButton {
        name: "BTN_Tournaments"
        text: "البطولات"
        quiet: true
        anchoredPosition: Qt.point(0, -615)
        sizeDelta: Qt.point(1024, 150)
        Badge {
            text: "جديد"
            tone: "red"
            family: Theme.arabicFont
            anchorMin: Qt.point(0, 0.5)
            anchorMax: Qt.point(0, 0.5)
            pivot: Qt.point(0, 0.5)
            anchoredPosition: Qt.point(40, 4)
        }
    }

    // The free mode choice: it opens over the families from the free-table button, which closes it
    // again; each option carries its mode's picture and name.
    Panel {
        name: "Panelfreebt"
        active: false
        title: "طاولة مجانية"
        anchoredPosition: Qt.point(0, 190)
        sizeDelta: Qt.point(1080, 820)

        component FreeOption: ButtonNode {
            id: option
            property string caption: ""
            raycastTarget: true
            sizeDelta: Qt.point(460, 540)
            PictureItem { source: "ModeOptions/TrixComplex"; radius: 30; outlineColor: Theme.gold; outlineWidth: 5; shadow: 14 }
            Label {
                name: option.name === "BTN_Free_Fast" ? "TXT_Free_Fast" : "TXT_Free_Classic"
                text: option.caption
                pixelSize: Theme.buttonText
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 24)
                sizeDelta: Qt.point(-50, 110)
            }
        }
        FreeOption {
            name: "BTN_Free_Classic"
            caption: "تريكس"
            anchoredPosition: Qt.point(-240, -10)
        }
        FreeOption {
            name: "BTN_Free_Fast"
            caption: "تريكس كومبلكس"
            anchoredPosition: Qt.point(240, -10)
        }
    }

    // While a free table is looked for: the lobby dims, the spinner turns, and the player may leave.
    GroupNode {
        name: "SearchingTablePanelfree"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }
        Panel {
            title: "نبحث عن طاولة"
            sizeDelta: Qt.point(940, 980)
            Node {
                name: "SearchingTableSpinnerImage"
                anchoredPosition: Qt.point(0, 170)
                sizeDelta: Qt.point(240, 240)
                PictureItem { source: Theme.spinner; preserveAspect: true }
            }
            Label {
                text: "ننتظر لاعبين اختاروا مثلك، ولن يطول الانتظار."
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, -60)
                sizeDelta: Qt.point(820, 150)
            }
            GoldButton {
                name: "ButtonexstSearching"
                text: "الخروج من البحث"
                quiet: true
                anchoredPosition: Qt.point(0, -260)
                sizeDelta: Qt.point(620, Theme.buttonHeight)
            }
        }
    }

    // A table of the player's still runs: back to it, or give the seat up. Its texts are English.
    GroupNode {
        name: "PNL_ReturnToTablePrompt"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }
        Panel {
            sizeDelta: Qt.point(960, 860)
            Label {
                name: "TXT_ReturnToTablePrompt"
                text: "Saved table found"
                family: Theme.latinFont
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, 200)
                sizeDelta: Qt.point(860, 330)
            }
            GoldButton {
                name: "BTN_ReturnToSavedTable"
                text: "RETURN"
                family: Theme.latinFont
                anchoredPosition: Qt.point(0, -60)
                sizeDelta: Qt.point(640, Theme.buttonHeight)
            }
            GoldButton {
                name: "BTN_LeaveSavedTable"
                text: "LEAVE"
                quiet: true
                family: Theme.latinFont
                anchoredPosition: Qt.point(0, -240)
                sizeDelta: Qt.point(640, Theme.buttonHeight)
            }
        }
    }

    // The bar of everyday actions.
    Node {
        name: "PNL_BottomBar"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0)
        pivot: Qt.point(0.5, 0)
        sizeDelta: Qt.point(0, 250)
        raycastTarget: true
        PictureItem { color: Theme.walnut; gradientTo: Theme.walnutDeep; outlineColor: Theme.gold; outlineWidth: 4 }
        Node {
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 8)
            PictureItem { color: Theme.goldLight; gradientTo: Theme.goldDark }
        }
        GoldButton {
            name: "Logout_button"
            text: "خروج"
            quiet: true
            anchoredPosition: Qt.point(-354, -4)
            sizeDelta: Qt.point(320, 150)
        }
        GoldButton {
            name: "BTN_Wallet"
            text: "المحفظة"
            quiet: true
            anchoredPosition: Qt.point(0, -4)
            sizeDelta: Qt.point(320, 150)
        }
        GoldButton {
            name: "suboort"
            text: "الدعم"
            quiet: true
            anchoredPosition: Qt.point(354, -4)
            sizeDelta: Qt.point(320, 150)
        }
    }

    LobbyChests {}
    LobbyTournamentPanels {}
    LobbyPaidTablePanel {}
    LobbyWalletPanels {}
}
