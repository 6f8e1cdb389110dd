import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The start screen: the house emblem and name over a fan of aces, and the way in.
CanvasNode {
    name: "Canvas"

    Node {
        name: "Panelbackrund"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { source: Theme.tableFelt }
    }

    Node {
        name: "IMG_Emblem"
        anchoredPosition: Qt.point(0, 760)
        sizeDelta: Qt.point(330, 330)
        PictureItem { source: Theme.emblem; preserveAspect: true }
    }
    Label {
        name: "TXT_Title"
        anchoredPosition: Qt.point(0, 530)
        sizeDelta: Qt.point(1000, 240)
        text: "Quenzal"
        family: Theme.titleFont
        pixelSize: Theme.titleText
        bold: true
        color: Theme.goldLight
        horizontalAlignment: Text.AlignHCenter
    }
    Label {
        name: "TXT_Subtitle"
        anchoredPosition: Qt.point(0, 340)
        sizeDelta: Qt.point(1000, 90)
        text: "طرنيب وتريكس مع الأصحاب"
        pixelSize: 44
        color: Theme.textLight
        horizontalAlignment: Text.AlignHCenter
    }

    // Four aces fanned from one point, as a hand is held.
    Node {
        name: "IMG_CardFan"
        anchoredPosition: Qt.point(0, -140)
        sizeDelta: Qt.point(20, 20)
        Repeater {
            model: [["Spades", 27], ["Hearts", 9], ["Clubs", -9], ["Diamonds", -27]]
            Card {
                required property var modelData
                required property int index
                suit: modelData[0]
                rank: "A"
                pivot: Qt.point(0.5, 0)
                anchoredPosition: Qt.point((index - 1.5) * 70, 0)
                nodeRotation: modelData[1]
                sizeDelta: Qt.point(236, 335)
            }
        }
    }

    Panel {
        name: "PNL_Start"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 120)
        sizeDelta: Qt.point(960, 640)

        GoldButton {
            name: "Login"
            text: "تسجيل الدخول"
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -10)
            sizeDelta: Qt.point(800, 150)
            pixelSize: 48
        }
        GoldButton {
            name: "BTN_Register"
            text: "إنشاء حساب جديد"
            quiet: true
            anchorMin: Qt.point(0.5, 1)
            anchorMax: Qt.point(0.5, 1)
            pivot: Qt.point(0.5, 1)
            anchoredPosition: Qt.point(0, -190)
            sizeDelta: Qt.point(800, 150)
        }
        GoldButton {
            name: "supoort"
            text: "الدعم الفني"
            quiet: true
            pixelSize: 38
            anchorMin: Qt.point(0.5, 0)
            anchorMax: Qt.point(0.5, 0)
            pivot: Qt.point(0.5, 0)
            anchoredPosition: Qt.point(0, 10)
            sizeDelta: Qt.point(460, 124)
        }
    }

    Label {
        name: "TXT_Version"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 0)
        pivot: Qt.point(0.5, 0)
        anchoredPosition: Qt.point(0, 24)
        sizeDelta: Qt.point(800, 70)
        text: "الإصدار 1.0.0"
        pixelSize: Theme.smallestText
        color: Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
    }
}
