import QtQuick
import Quenzal.UI
import Quenzal.Controls

// Every control in every state on one screen, with long Arabic names, negative scores, both kinds
// of Arabic literal and a full hand, to be looked at as a player would.
CanvasNode {
    name: "Canvas"

    // Places a node by its top edge, measured down from the top of the frame.
    component Band: Node {
        property real fromTop: 0
        property real rowHeight: 100
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 1)
        anchoredPosition: Qt.point(0, -fromTop)
        sizeDelta: Qt.point(1040, rowHeight)
    }

    Node {
        name: "Panelbackrund"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { source: Theme.tableFelt }
    }

    Band {
        fromTop: 4
        rowHeight: 110
        Label {
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            text: "لوحة المظهر"
            pixelSize: Theme.headingText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Band {
        fromTop: 110
        rowHeight: 540
        Panel {
            name: "PNL_Buttons"
            title: "الأزرار"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            GoldButton {
                name: "BTN_Normal"
                text: "سجل الدخول"
                anchoredPosition: Qt.point(235, 80)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
            GoldButton {
                name: "BTN_Pressed"
                text: "مضغوط"
                anchoredPosition: Qt.point(-235, 80)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
            GoldButton {
                name: "BTN_Disabled"
                text: "غير متاح"
                interactable: false
                anchoredPosition: Qt.point(235, -80)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
            GoldButton {
                name: "BTN_Busy"
                text: "جاري الدخول"
                busy: true
                anchoredPosition: Qt.point(-235, -80)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
        }
    }

    Band {
        fromTop: 664
        rowHeight: 480
        Panel {
            name: "PNL_Fields"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            Field {
                name: "FLD_Empty"
                placeholder: "اسم المستخدم"
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(1, 1)
                anchoredPosition: Qt.point(476, 0)
                sizeDelta: Qt.point(462, Theme.fieldHeight)
            }
            Field {
                name: "FLD_Masked"
                placeholder: "كلمة المرور"
                text: "secret42"
                masked: true
                anchorMin: Qt.point(0.5, 1)
                anchorMax: Qt.point(0.5, 1)
                pivot: Qt.point(0, 1)
                anchoredPosition: Qt.point(-476, 0)
                sizeDelta: Qt.point(462, Theme.fieldHeight)
            }
            Field {
                name: "FLD_Filled"
                placeholder: "الاسم الظاهر"
                text: "أبو خالد 77"
                anchorMin: Qt.point(0, 1)
                anchorMax: Qt.point(1, 1)
                pivot: Qt.point(0.5, 1)
                anchoredPosition: Qt.point(0, -146)
                sizeDelta: Qt.point(0, Theme.fieldHeight)
            }
            Node {
                name: "PNL_Badges"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 0)
                pivot: Qt.point(0.5, 0)
                sizeDelta: Qt.point(0, 70)
                Badge { name: "BDG_Negative"; text: "-13"; anchoredPosition: Qt.point(380, 0) }
                Badge { name: "BDG_Score"; text: "41"; anchoredPosition: Qt.point(230, 0) }
                Badge { name: "BDG_Gain"; text: "+5"; anchoredPosition: Qt.point(90, 0) }
                Badge { name: "BDG_Bid"; text: "(3/5)"; tone: "dark"; anchoredPosition: Qt.point(-70, 0) }
                Badge { name: "BDG_Loss"; text: "-26"; tone: "dark"; anchoredPosition: Qt.point(-220, 0) }
                Badge { name: "BDG_Word"; text: "جديد"; tone: "red"; family: Theme.arabicFont; anchoredPosition: Qt.point(-370, 0) }
            }
        }
    }

    Band {
        fromTop: 1150
        rowHeight: 392
        Seat {
            side: "Right"
            playerName: "عبد الرحمن الشمري الحلبي"
            score: "-13"
            cardCount: "13"
            status: "Player"
            avatar: Theme.avatar("sheikh")
            turn: true
            turnLeft: 0.65
            anchoredPosition: Qt.point(360, 0)
        }
        Seat {
            side: "Left"
            playerName: "أم سليم"
            score: "(3/5)"
            cardCount: "7"
            status: "Bot"
            avatar: Theme.avatar("hijabi")
            anchoredPosition: Qt.point(30, 0)
        }
        Node {
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(0, 1)
            pivot: Qt.point(0, 0.5)
            sizeDelta: Qt.point(330, 0)
            Spinner {
                name: "SPN_Waiting"
                anchoredPosition: Qt.point(0, 90)
                sizeDelta: Qt.point(120, 120)
            }
            Label {
                anchoredPosition: Qt.point(0, -20)
                sizeDelta: Qt.point(330, 80)
                text: "بانتظار اللاعبين"
                pixelSize: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
            }
            GoldButton {
                name: "BTN_ShowDialog"
                text: "نافذة"
                quiet: true
                anchoredPosition: Qt.point(0, -130)
                sizeDelta: Qt.point(300, 124)
            }
        }
    }

    Band {
        fromTop: 1548
        rowHeight: 340
        PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.7); radius: 30 }
        Label {
            name: "TXT_Plain"
            anchoredPosition: Qt.point(0, 126)
            sizeDelta: Qt.point(1000, 84)
            text: "سجل الدخول"
        }
        Label {
            name: "TXT_PreShaped"
            anchoredPosition: Qt.point(0, 42)
            sizeDelta: Qt.point(1000, 84)
            color: Theme.goldPale
            // The same words stored shaped and in visual order.
            text: "\uFEDD\uFEEE\uFEA7\uFEAA\uFEDF\uFE8D \uFEDE\uFEA0\uFEB3"
        }
        Label {
            name: "TXT_PlainMixed"
            anchoredPosition: Qt.point(0, -42)
            sizeDelta: Qt.point(1000, 84)
            text: "النتيجة -13 من 41 Points"
        }
        Label {
            name: "TXT_PreShapedMixed"
            anchoredPosition: Qt.point(0, -126)
            sizeDelta: Qt.point(1000, 84)
            color: Theme.goldPale
            text: "Points 41 \uFEE6\uFEE3 13- \uFE94\uFEA0\uFEF4\uFE98\uFEE8\uFEDF\uFE8D"
        }
    }

    // A full hand at the table's size, 72 apart, in its sorted order.
    Node {
        name: "UI_PlayerHandRoot"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 40)
        sizeDelta: Qt.point(1014, 213)
        Repeater {
            model: [["Spades", "A"], ["Spades", "K"], ["Spades", "Q"], ["Spades", "J"],
                    ["Hearts", "10"], ["Hearts", "9"], ["Hearts", "2"],
                    ["Clubs", "K"], ["Clubs", "8"], ["Clubs", "5"],
                    ["Diamonds", "A"], ["Diamonds", "7"], ["Diamonds", "3"]]
            Card {
                required property var modelData
                required property int index
                name: "CRD_" + index
                suit: modelData[0]
                rank: modelData[1]
                anchorMin: Qt.point(0, 0.5)
                anchorMax: Qt.point(0, 0.5)
                pivot: Qt.point(0, 0.5)
                anchoredPosition: Qt.point(index * 72, 0)
            }
        }
    }

    Dialog {
        name: "DLG_Sample"
        active: false
        title: "مغادرة الطاولة؟"
        message: "إذا غادرت الآن تخسر رسوم الطاولة ويأخذ مكانك لاعب آلي حتى نهاية الجولة."
        panelHeight: 720
        GoldButton {
            name: "BTN_DialogYes"
            text: "نعم، غادر"
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0, 0)
            anchoredPosition: Qt.point(12, 0)
            sizeDelta: Qt.point(380, Theme.buttonHeight)
        }
        GoldButton {
            name: "BTN_DialogNo"
            text: "ابقَ"
            quiet: true
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(1, 0)
            anchoredPosition: Qt.point(-12, 0)
            sizeDelta: Qt.point(380, Theme.buttonHeight)
        }
    }
}
