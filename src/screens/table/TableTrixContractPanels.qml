import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The king's choice of the next contract: the five of Trix, or Complex and Trix in Trix complex; and
// what the other players see meanwhile, the king's name.
Node {
    name: "TableTrixContractPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    component ContractButton: GoldButton {
        pixelSize: 42
        sizeDelta: Qt.point(300, 130)
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 1)
    }

    Panel {
        name: "banaltrix"
        active: false
        title: "اختر المملكة"
        anchoredPosition: Qt.point(0, -440)
        sizeDelta: Qt.point(1040, 540)
        ContractButton { name: "King"; text: "ختيار"; anchoredPosition: Qt.point(320, 0) }
        ContractButton { name: "Queen"; text: "بنات"; anchoredPosition: Qt.point(0, 0) }
        ContractButton { name: "Diamond"; text: "ديناري"; anchoredPosition: Qt.point(-320, 0) }
        ContractButton { name: "Lootosh"; text: "لطوش"; anchoredPosition: Qt.point(160, -150) }
        ContractButton { name: "Trix"; text: "تركس"; anchoredPosition: Qt.point(-160, -150) }
    }

    Panel {
        name: "banaltrix comblix"
        active: false
        title: "اختر المملكة"
        anchoredPosition: Qt.point(0, -440)
        sizeDelta: Qt.point(1040, 400)
        ContractButton { name: "Complex"; text: "كومبلكس"; anchoredPosition: Qt.point(170, 0) }
        ContractButton { name: "Trix"; text: "تركس"; anchoredPosition: Qt.point(-170, 0) }
    }

    Panel {
        name: "witngtrix"
        active: false
        pattern: false
        anchoredPosition: Qt.point(0, -440)
        sizeDelta: Qt.point(900, 280)
        Label {
            text: "بانتظار اختيار المملكة"
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 60)
        }
        Label {
            name: "TXT_TrixWaitingPlayerName"
            text: ""
            pixelSize: Theme.bodyText
            bold: true
            color: Theme.goldLight
            horizontalAlignment: Text.AlignHCenter
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(0.5, 0)
            sizeDelta: Qt.point(-20, 80)
        }
    }
}
