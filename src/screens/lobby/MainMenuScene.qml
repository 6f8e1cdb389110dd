import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The lobby: who is playing and what they hold along the top, the carousel of game families under it,
// the carousel of the ways into play (elite tables, free table, tournaments) below that, the chests
// above the bar of everyday actions at the bottom.
CanvasNode {
    name: "Canvas"

    // A slot of the family carousel: the family's picture, and its name on the picture's band. The
    // carousel sets both.
    component FamilySlot: Node {
        sizeDelta: Qt.point(440, 516)
        PictureItem { source: "GameFamilies/Trix"; preserveAspect: true; shadow: 18 }
        Label {
            name: "TXT_GameMode"
            text: "تريكس"
            pixelSize: 50 // 31 when the slot stands at a side
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 22)
            sizeDelta: Qt.point(-60, 104)
        }
    }

    // A way into play on the feature carousel: a walnut board in a gold frame with its emblem.
    component FeatureFace: Node {
        id: face
        property string emblem: ""
        property string caption: ""
        property string note: ""
        property color captionColor: Theme.goldLight
        property color noteColor: Theme.textMuted
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Node {
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -34)
            sizeDelta: Qt.point(face.height * 0.46, face.height * 0.46)
            PictureItem { source: face.emblem; preserveAspect: true }
        }
        Label {
            text: face.caption
            pixelSize: Math.min(46, Math.round(face.width * 0.125)) // one line also at the sides
            bold: true
            color: face.captionColor
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, face.note === "" ? 40 : 92)
            sizeDelta: Qt.point(-30, 90)
        }
        Label {
            active: face.note !== ""
            text: face.note
            pixelSize: Theme.smallestText
            color: face.noteColor
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 34)
            sizeDelta: Qt.point(-30, 60)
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
        anchoredPosition: Qt.point(0, 680)
        sizeDelta: Qt.point(900, 104)
    }

    // The family carousel: the chosen family in front, its neighbours at its sides. A swipe or a tap on
    // a side picture turns it.
    Node {
        name: "PNL_GameFamilies"
        raycastTarget: true
        anchoredPosition: Qt.point(0, 345)
        sizeDelta: Qt.point(1080, 580)
        PictureItem { color: "transparent" }
        FamilySlot {
            name: "IMG_GameMode_Left"
            anchoredPosition: Qt.point(-365, -20)
            nodeScale: 0.62
        }
        FamilySlot {
            name: "IMG_GameMode_Right"
            anchoredPosition: Qt.point(365, -20)
            nodeScale: 0.62
        }
        FamilySlot {
            name: "IMG_GameMode_Center"
        }
    }

    // The centre of the carousel is the family chosen.
    Node {
        name: "PNL_CarouselDots"
        anchoredPosition: Qt.point(0, 30)
        sizeDelta: Qt.point(160, 30)
        Repeater {
            model: 3
            // Lit by the family carousel for the family it shows.
            Node {
                required property int index
                name: "IMG_CarouselDot_" + index
                anchoredPosition: Qt.point((index - 1) * 50, 0)
                sizeDelta: Qt.point(20, 20)
                PictureItem { color: Theme.withAlpha(Theme.ivory, 0.45); radius: 14 }
            }
        }
    }

    // Concan is not playable yet: this shows for a moment when it is picked.
    Node {
        name: "SOON"
        active: false
        raycastTarget: true
        anchoredPosition: Qt.point(0, 345)
        sizeDelta: Qt.point(760, 300)
        PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.94); radius: Theme.panelRadius; outlineColor: Theme.gold; outlineWidth: 5; shadow: Theme.panelShadow }
        Label {
            text: "قريباً"
            pixelSize: 84
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 50)
            sizeDelta: Qt.point(680, 120)
        }
        Label {
            text: "الكونكان في الطريق إليكم"
            pixelSize: Theme.bodyText
            color: Theme.textLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, -70)
            sizeDelta: Qt.point(680, 80)
        }
    }

    // The ways into play: the elite tables in the centre as the lobby opens, the tournaments on the left
    // and the free table on the right. A swipe turns them; only the centre one can be used.
    Node {
        name: "PNL_LobbyFeatureCarousel"
        raycastTarget: true
        anchoredPosition: Qt.point(0, -335)
        sizeDelta: Qt.point(1080, 470)
        PictureItem { color: "transparent" }
        GoldButton {
            name: "BTN_Tournaments"
            quiet: true
            anchoredPosition: Qt.point(-378, -24)
            sizeDelta: Qt.point(300, 330)
            FeatureFace { emblem: Theme.emblem; caption: "البطولات"; note: "16 لاعباً" }
            Badge {
                text: "جديد"
                tone: "red"
                family: Theme.arabicFont
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(0, 1)
                pivot: Qt.point(0, 1)
                anchoredPosition: Qt.point(14, -14)
            }
        }
        Node {
            name: "BTN_FreeTable"
            anchoredPosition: Qt.point(378, -24)
            sizeDelta: Qt.point(300, 330)
            GoldButton {
                name: "FreeTable_Button " // with its trailing blank, as the launcher looks for it
                quiet: true
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(0, 0)
                FeatureFace { emblem: Theme.cardBack; caption: "طاولة مجانية"; note: "بلا رسوم" }
            }
        }
        GoldButton {
            id: eliteButton
            name: "BTN_EliteTable"
            anchoredPosition: Qt.point(0, 0)
            sizeDelta: Qt.point(440, 440)
            // Dark on the bright face; light on it when it stands faded at a side.
            FeatureFace {
                emblem: Theme.coin
                caption: "طاولات النخبة"
                note: "العب على جوائز"
                captionColor: eliteButton.greyed ? Theme.ivory : Theme.ink
                noteColor: eliteButton.greyed ? Theme.ivoryShade : Theme.walnut
            }
        }
    }

    // The free mode choice: it opens over the families from the free-table button, which closes it
    // again; each option carries its mode's picture and name.
    Panel {
        name: "Panelfreebt"
        active: false
        title: "طاولة مجانية"
        anchoredPosition: Qt.point(0, 330)
        sizeDelta: Qt.point(1060, 600)

        component FreeOption: ButtonNode {
            id: option
            property string caption: ""
            raycastTarget: true
            sizeDelta: Qt.point(344, 404)
            PictureItem { source: "ModeOptions/TrixComplex"; radius: 30; outlineColor: Theme.gold; outlineWidth: 5; shadow: 14 }
            Label {
                name: option.name === "BTN_Free_Fast" ? "TXT_Free_Fast" : "TXT_Free_Classic"
                text: option.caption
                pixelSize: 34
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignHCenter
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point(0, 16)
                sizeDelta: Qt.point(-20, 86)
            }
        }
        FreeOption {
            name: "BTN_Free_Classic"
            caption: "تريكس"
            anchoredPosition: Qt.point(-200, -6)
        }
        FreeOption {
            name: "BTN_Free_Fast"
            caption: "تريكس كومبلكس"
            anchoredPosition: Qt.point(200, -6)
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

    // In-app notices, over everything, below the player's bar.
    InAppNotificationPanel { fromTop: 366 }
}
