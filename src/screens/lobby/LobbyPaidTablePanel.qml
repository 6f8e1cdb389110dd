import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The paid tables: the elite options, the panel with one fee card at a time, the overlay while the
// wallet is read and a table is looked for, and the notice of a balance below the fee.
Node {
    name: "LobbyPaidTablePanel"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    // What a fee card shows over its felt: the fee with a coin, and the prize. The ghost that carries
    // the neighbouring card in during a slide wears the same face.
    component CardFace: Node {
        id: face
        property string feeName: ""
        property string prizeName: ""
        property string fee: "2 $"
        property string prize: "6 $"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Node {
            anchoredPosition: Qt.point(0, 330)
            sizeDelta: Qt.point(540, 150)
            PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.85); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }
            Label {
                text: "طاولة النخبة"
                pixelSize: Theme.headingText
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignHCenter
                sizeDelta: Qt.point(480, 120)
            }
        }
        Label {
            text: "رسم الدخول"
            pixelSize: Theme.bodyText
            color: Theme.textLight
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 180)
            sizeDelta: Qt.point(520, 70)
        }
        Node {
            anchoredPosition: Qt.point(0, 65)
            sizeDelta: Qt.point(460, 130)
            Node {
                anchorMin: Qt.point(1, 0.5)
                anchorMax: Qt.point(1, 0.5)
                pivot: Qt.point(1, 0.5)
                sizeDelta: Qt.point(110, 110)
                PictureItem { source: Theme.coin; preserveAspect: true }
            }
            Label {
                name: face.feeName
                text: face.fee
                family: Theme.latinFont
                pixelSize: 104
                bold: true
                color: Theme.goldPale
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(-60, 0)
                sizeDelta: Qt.point(340, 130)
            }
        }
        Node {
            anchoredPosition: Qt.point(0, -170)
            sizeDelta: Qt.point(540, 230)
            PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.85); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.7); outlineWidth: 2 }
            Label {
                text: "جائزة الفائز"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, 60)
                sizeDelta: Qt.point(480, 70)
            }
            Label {
                name: face.prizeName
                text: face.prize
                family: Theme.latinFont
                pixelSize: 76
                bold: true
                color: Theme.ivory
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, -30)
                sizeDelta: Qt.point(480, 100)
            }
        }
        Label {
            text: "اضغط البطاقة للعب"
            pixelSize: Theme.smallestText
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, -385)
            sizeDelta: Qt.point(520, 60)
        }
    }

    // The panel's component: always active, outside the panels that it shows and hides.
    Node {
        name: "OmbrelPaidTablePanel"
        sizeDelta: Qt.point(0, 0)
    }

    // The elite options: fast or classic for the family chosen in the lobby.
    Panel {
        name: "PNL_EliteTableOptions"
        active: false
        title: "طاولات النخبة"
        anchoredPosition: Qt.point(0, 150)
        sizeDelta: Qt.point(1080, 960)

        component EliteOption: ButtonNode {
            id: option
            property string caption: ""
            property string captionName: ""
            raycastTarget: true
            sizeDelta: Qt.point(460, 540)
            PictureItem { source: "ModeOptions/TrixComplex"; radius: 30; outlineColor: Theme.gold; outlineWidth: 5; shadow: 14 }
            Label {
                name: option.captionName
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
        EliteOption {
            name: "BTN_Elite_Classic"
            captionName: "TXT_Elite_Classic"
            caption: "تريكس"
            anchoredPosition: Qt.point(-240, 60)
        }
        EliteOption {
            name: "BTN_Elite_Fast"
            captionName: "TXT_Elite_Fast"
            caption: "تريكس كومبلكس"
            anchoredPosition: Qt.point(240, 60)
        }
        GoldButton {
            name: "BTN_EliteOptionsClose"
            text: "إغلاق"
            quiet: true
            anchoredPosition: Qt.point(0, -305)
            sizeDelta: Qt.point(520, Theme.buttonHeight)
        }
    }

    // The paid table panel: hidden it is transparent and lets every tap through; shown it dims and
    // blocks the carousels behind it. A drag on it changes the card and never taps it.
    GroupNode {
        name: "OMBRButtonsPanel"
        alpha: 0
        interactable: false
        blocksRaycasts: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }
        Panel {
            title: "طاولات النخبة"
            anchoredPosition: Qt.point(0, 40)
            sizeDelta: Qt.point(1040, 1560)
            Label {
                text: "اختر رسم الدخول، والفائز بالطاولة يأخذ الجائزة."
                color: Theme.textMuted
                pixelSize: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, 615)
                sizeDelta: Qt.point(900, 80)
            }
            // The card's window: a card sliding out leaves through its sides.
            Node {
                name: "PNL_PaidTableCardWindow"
                clip: true
                anchoredPosition: Qt.point(0, 45)
                sizeDelta: Qt.point(680, 1000)
                ButtonNode {
                    name: "PaidTableCard_Button"
                    raycastTarget: true
                    sizeDelta: Qt.point(620, 940)
                    PictureItem { source: "TableBackgrounds/T2"; radius: 40; outlineColor: Theme.gold; outlineWidth: 8; shadow: 20 }
                    CardFace {
                        feeName: "TXT_PaidTableCardFee"
                        prizeName: "TXT_PaidTableCardPrize"
                    }
                }
                Node {
                    name: "IMG_PaidTableCardGhost"
                    active: false
                    sizeDelta: Qt.point(620, 940)
                    PictureItem { source: "TableBackgrounds/T3"; radius: 40; outlineColor: Theme.gold; outlineWidth: 8; shadow: 20 }
                    CardFace {
                        feeName: "TXT_PaidTableGhostFee"
                        prizeName: "TXT_PaidTableGhostPrize"
                        fee: "6 $"
                        prize: "20 $"
                    }
                }
            }
            GoldButton {
                name: "BTN_PaidTablePrev"
                text: "\u200e‹" // left to right, so that the arrow is not mirrored
                family: Theme.latinFont
                pixelSize: 110
                anchoredPosition: Qt.point(-420, 45)
                sizeDelta: Qt.point(130, 220)
            }
            GoldButton {
                name: "BTN_PaidTableNext"
                text: "\u200e›"
                family: Theme.latinFont
                pixelSize: 110
                anchoredPosition: Qt.point(420, 45)
                sizeDelta: Qt.point(130, 220)
            }
            GoldButton {
                name: "BTN_OmbrelPaidClose"
                text: "إغلاق"
                quiet: true
                anchoredPosition: Qt.point(-232, -605)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
            GoldButton {
                name: "BTN_PaidTableFree"
                text: "طاولة مجانية"
                quiet: true
                anchoredPosition: Qt.point(232, -605)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
        }
    }

    // While the wallet is read and a paid table is looked for. Its texts are English.
    GroupNode {
        name: "PNL_PaidTableWaiting"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }
        Panel {
            title: "طاولات النخبة"
            sizeDelta: Qt.point(940, 860)
            Spinner {
                anchoredPosition: Qt.point(0, 150)
                sizeDelta: Qt.point(200, 200)
            }
            Label {
                name: "TXT_PaidTableWaiting"
                text: "Checking balance..."
                family: Theme.latinFont
                pixelSize: Theme.headingText
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignLeft
                anchoredPosition: Qt.point(120, -60)
                sizeDelta: Qt.point(820, 110)
            }
            GoldButton {
                name: "BTN_PaidTableWaitingCancel"
                text: "إلغاء"
                quiet: true
                anchoredPosition: Qt.point(0, -240)
                sizeDelta: Qt.point(560, Theme.buttonHeight)
            }
        }
    }

    // The balance is below the card's fee: a recharge, whose button belongs to the deposit panel.
    GroupNode {
        name: "f"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }
        Panel {
            title: "رصيدك لا يكفي"
            sizeDelta: Qt.point(960, 1000)
            Node {
                anchoredPosition: Qt.point(0, 255)
                sizeDelta: Qt.point(140, 140)
                PictureItem { source: Theme.coin; preserveAspect: true }
            }
            Label {
                text: "رصيد محفظتك أقل من رسم دخول هذه الطاولة. اشحن محفظتك ثم عد واختر طاولتك."
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, 85)
                sizeDelta: Qt.point(840, 180)
            }
            GoldButton {
                name: "sendmouny"
                text: "اشحن الآن"
                anchoredPosition: Qt.point(0, -130)
                sizeDelta: Qt.point(620, Theme.buttonHeight)
            }
            GoldButton {
                name: "BTN_NoBalanceClose"
                text: "إغلاق"
                quiet: true
                anchoredPosition: Qt.point(0, -295)
                sizeDelta: Qt.point(620, Theme.buttonHeight)
            }
        }
    }
}
