#!/usr/bin/env python3
"""Writes the design tables of content/NewData/ from the data below.

Run it from anywhere: python3 tools/gen_tables.py [--out FOLDER]
(FOLDER defaults to content/NewData; tests write elsewhere and compare.)
Every table is written with CR LF row ends, UTF-8 without byte-order mark,
and a final line break. Cells are split at commas by the game's loader with
no quoting, so no cell may hold a comma (Chinese text uses the full-width
"，"); the writer refuses such a cell instead of shifting columns silently.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "NewData")



def parse_out(argv=None):
    """Sets the output folder from --out (default content/NewData) and returns it."""
    global OUT
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=OUT, help="folder the tables are written to")
    OUT = os.path.abspath(ap.parse_args(argv).out)
    return OUT


LANGS = ("L1", "L2", "L3", "L4", "L5")  # English, 简体中文, Español, Français, Deutsch


def write_table(name, header, rows):
    """header: list of column names (column 0 is the row id); rows: list of lists."""
    for r in [header] + rows:
        if len(r) != len(header):
            sys.exit(f"{name}: row {r[:1]} has {len(r)} cells, header has {len(header)}")
        for c in r:
            c = str(c)
            if "," in c or "\r" in c or "\n" in c:
                sys.exit(f"{name}: cell {c!r} holds a comma or a line break")
    text = "\r\n".join(",".join(str(c) for c in r) for r in [header] + rows) + "\r\n"
    with open(os.path.join(OUT, name + ".csv"), "wb") as f:
        f.write(text.encode("utf-8"))
    return len(rows)


# ---------------------------------------------------------------- language texts
# The five gift packs' names (gift type order): language texts 110..114 for the shop's and
# the gift panel's labels, and the localised pictures gift1..gift5.
GIFT_PACK_NAMES = [
    ("Coin Pack", "金币礼包", "Pack de monedas", "Pack de pièces", "Münzpaket"),
    ("Jewel Pack", "宝石礼包", "Pack de joyas", "Pack de joyaux", "Juwelenpaket"),
    ("Starter Pack", "新手礼包", "Pack de inicio", "Pack débutant", "Starterpaket"),
    ("Magician Pack", "魔法师礼包", "Pack del Mago", "Pack Enchanteur", "Zaubererpaket"),
    ("Dracula Pack", "德古拉礼包", "Pack Drácula", "Pack Dracula", "Dracula-Paket"),
]

# Some texts are glued to numbers by the code (for example "Score: " + 1234, or
# 3 + " days " + 5 + "h "), so their leading and trailing spaces are deliberate.
LANGUAGE = {
    1: ("Music", "音乐", "Música", "Musique", "Musik"),
    2: ("Sound effects", "音效", "Efectos de sonido", "Effets sonores", "Soundeffekte"),
    3: ("High quality", "高画质", "Alta calidad", "Haute qualité", "Hohe Qualität"),
    4: ("Cat quotes", "喵语录", "Frases gatunas", "Citations du chat", "Katzensprüche"),
    5: ("Language", "语言", "Idioma", "Langue", "Sprache"),
    6: ("Ends in ", "剩余", "Quedan ", "Encore ", "Noch "),
    7: (" days ", "天", " días ", " jours ", " Tage "),
    8: ("h ", "小时", "h ", "h ", "h "),
    9: ("min", "分钟", "min", "min", "min"),
    10: ("Purchase successful!", "购买成功！", "¡Compra realizada!", "Achat réussi !", "Kauf erfolgreich!"),
    11: ("Payment failed. Please try again.", "支付失败，请重试。", "El pago ha fallado. Inténtalo de nuevo.",
         "Échec du paiement. Veuillez réessayer.", "Zahlung fehlgeschlagen. Bitte versuche es erneut."),
    12: ("x value", "倍超值", "x de valor", "x la valeur", "-facher Wert"),
    13: ("Finish daily missions for big rewards!", "完成每日任务，赢取丰厚奖励！",
         "¡Completa misiones diarias y gana grandes premios!",
         "Terminez les missions du jour pour de belles récompenses !",
         "Erfülle Tagesmissionen für tolle Belohnungen!"),
    14: ("(Current streak: ", "(已连续完成", "(Racha actual: ", "(Série en cours : ", "(Aktuelle Serie: "),
    15: ("Complete a mission every day to grow your streak.", "每天完成任务，连续天数越多奖励越好。",
         "Completa una misión cada día para alargar tu racha.",
         "Réussissez une mission chaque jour pour allonger votre série.",
         "Schaffe jeden Tag eine Mission und verlängere deine Serie."),
    16: ("A new mission arrives every day at midnight.", "每天零点刷新新的任务。",
         "Cada medianoche llega una misión nueva.", "Une nouvelle mission arrive chaque jour à minuit.",
         "Jeden Tag um Mitternacht wartet eine neue Mission."),
    17: ("Your streak is not long enough yet. Keep going!", "连续天数还不够，继续加油！",
         "Tu racha aún es corta. ¡Sigue así!", "Votre série est encore trop courte. Continuez !",
         "Deine Serie ist noch zu kurz. Weiter so!"),
    18: ("Free chest", "免费宝箱", "Cofre gratis", "Coffre gratuit", "Gratis-Truhe"),
    19: ("Meow coins", "喵币", "Monedas miau", "Pièces miaou", "Miau-Münzen"),
    20: ("Not enough Tavrincoins!", "塔夫币不足！", "¡No tienes suficientes monedas Tavrin!",
         "Pas assez de pièces Tavrin !", "Nicht genug Tavrin-Münzen!"),
    21: ("Open this chest now?", "确定立即打开这个宝箱吗？", "¿Abrir este cofre ahora?",
         "Ouvrir ce coffre maintenant ?", "Diese Truhe jetzt öffnen?"),
    22: ("Start unlocking", "开始解锁", "Empezar a abrir", "Lancer l'ouverture", "Aufschließen starten"),
    23: ("Ready to open!", "可以打开了！", "¡Listo para abrir!", "Prêt à ouvrir !", "Bereit zum Öffnen!"),
    24: ("A chest is already unlocking. Please wait.", "已有宝箱正在解锁，请稍候。",
         "Ya se está abriendo un cofre. Espera un poco.",
         "Un coffre est déjà en cours d'ouverture. Patientez.",
         "Eine Truhe wird schon aufgeschlossen. Bitte warten."),
    25: ("Not enough coins!", "金币不足！", "¡No tienes suficientes monedas!", "Pas assez de pièces !",
         "Nicht genug Münzen!"),
    26: ("You have: ", "拥有：", "Tienes: ", "Vous avez : ", "Du hast: "),
    27: ("Every building is finished. What a town!", "所有建筑都已完工，小镇真漂亮！",
         "¡Todos los edificios están terminados! ¡Qué pueblo!",
         "Tous les bâtiments sont terminés. Quelle ville !",
         "Alle Gebäude sind fertig. Was für eine Stadt!"),
    28: ("Town score 25! Sheriff Dusty joins your team!", "小镇积分达到25！警长达斯蒂加入了队伍！",
         "¡Pueblo con 25 puntos! ¡El sheriff Dusty se une al equipo!",
         "Score de la ville : 25 ! Le shérif Dusty rejoint l'équipe !",
         "Stadtwertung 25! Sheriff Dusty ist jetzt dabei!"),
    29: ("Town score 37! Explorer Kiki joins your team!", "小镇积分达到37！探险家琪琪加入了队伍！",
         "¡Pueblo con 37 puntos! ¡La exploradora Kiki se une al equipo!",
         "Score de la ville : 37 ! L'exploratrice Kiki rejoint l'équipe !",
         "Stadtwertung 37! Entdeckerin Kiki ist jetzt dabei!"),
    30: ("The whole town is built! King Leo joins your team!", "小镇全部建成！狮王利奥加入了队伍！",
         "¡El pueblo está completo! ¡El rey Leo se une al equipo!",
         "La ville est terminée ! Le roi Léo rejoint l'équipe !",
         "Die Stadt ist fertig! König Leo ist jetzt dabei!"),
    31: ("Town score", "小镇积分", "Puntuación del pueblo", "Score de la ville", "Stadtwertung"),
    32: ("Best score", "最高分", "Mejor puntuación", "Meilleur score", "Bestwert"),
    33: ("Coins", "金币", "Monedas", "Pièces", "Münzen"),
    34: ("Stage 1: Market Lane", "第一期：集市街", "Fase 1: Calle del Mercado", "Étape 1 : rue du Marché",
         "Abschnitt 1: Marktgasse"),
    35: ("Stage 2: Old Town", "第二期：老城区", "Fase 2: Casco Antiguo", "Étape 2 : vieille ville",
         "Abschnitt 2: Altstadt"),
    36: ("Stage 3: Station Square", "第三期：车站广场", "Fase 3: Plaza de la Estación", "Étape 3 : place de la Gare",
         "Abschnitt 3: Bahnhofsplatz"),
    37: ("Stage 4: Harbour Hill", "第四期：海港山丘", "Fase 4: Colina del Puerto", "Étape 4 : colline du Port",
         "Abschnitt 4: Hafenhügel"),
    38: ("Already at the top level!", "已经是最高等级了！", "¡Ya está al nivel máximo!", "Déjà au niveau maximum !",
         "Schon auf der höchsten Stufe!"),
    39: ("Not enough jewels! Missing:", "宝石不足！还差：", "¡Faltan joyas! Necesitas:",
         "Pas assez de joyaux ! Il manque :", "Nicht genug Juwelen! Es fehlen:"),
    40: ("Build more of the town to unlock this cat!", "继续建设小镇才能解锁这只猫咪！",
         "¡Construye más en el pueblo para desbloquear a este gato!",
         "Construisez davantage la ville pour débloquer ce chat !",
         "Diese Katze gibt es erst nach mehr Bauschritten!"),
    41: ("Not enough materials! Missing:", "材料不足！还差：", "¡Faltan materiales! Necesitas:",
         "Pas assez de matériaux ! Il manque :", "Nicht genug Material! Es fehlen:"),
    42: ("This power is fully upgraded!", "该能力已升到满级！", "¡Este poder ya está al máximo!",
         "Ce pouvoir est déjà au maximum !", "Diese Kraft ist voll ausgebaut!"),
    43: ("× free revive", "次免费复活", "× resurrección gratis", "× résurrection gratuite",
         "× Gratis-Wiederbelebung"),
    44: ("Finish 24 building steps to unlock.", "完成24个建造步骤后解锁。",
         "Completa 24 pasos de construcción para desbloquear.",
         "Terminez 24 étapes de construction pour débloquer.", "Nach 24 Bauschritten freigeschaltet."),
    45: ("Finish 36 building steps to unlock.", "完成36个建造步骤后解锁。",
         "Completa 36 pasos de construcción para desbloquear.",
         "Terminez 36 étapes de construction pour débloquer.", "Nach 36 Bauschritten freigeschaltet."),
    46: ("Build the whole town to unlock.", "建成整个小镇后解锁。", "Construye todo el pueblo para desbloquear.",
         "Construisez toute la ville pour débloquer.", "Nach dem Bau der ganzen Stadt freigeschaltet."),
    47: ("Revive and keep running?", "复活并继续奔跑吗？", "¿Revivir y seguir corriendo?",
         "Revivre et continuer à courir ?", "Wiederbeleben und weiterlaufen?"),
    48: ("Free revive", "免费复活", "Revivir gratis", "Résurrection gratuite", "Gratis wiederbeleben"),
    49: ("Watch a video to revive", "看视频复活", "Mira un vídeo para revivir", "Regardez une vidéo pour revivre",
         "Video ansehen und weiterlaufen"),
    50: ("Mission: ", "任务：", "Misión: ", "Mission : ", "Mission: "),
    51: ("Score: ", "得分：", "Puntos: ", "Score : ", "Punkte: "),
    52: ("Not enough Tavrincoins!", "塔夫币不足！", "¡Te faltan monedas Tavrin!", "Pas assez de pièces Tavrin !",
         "Zu wenig Tavrin-Münzen!"),
    53: ("Get more and keep the fun going!", "购买更多，继续畅玩！", "¡Consigue más y sigue jugando!",
         "Obtenez-en plus et continuez à jouer !", "Hol dir mehr und spiel weiter!"),
    54: ("Thanks for watching! You got 100 coins.", "感谢观看！获得100金币。", "¡Gracias por mirar! Ganas 100 monedas.",
         "Merci d'avoir regardé ! Vous gagnez 100 pièces.", "Danke fürs Zuschauen! Du erhältst 100 Münzen."),
    55: ("Shop", "商店", "Tienda", "Boutique", "Shop"),
    56: ("Go and get", "去获取", "Conseguir", "Obtenir", "Holen"),
    57: ("Ready to upgrade a power!", "可以升级能力了！", "¡Ya puedes mejorar un poder!",
         "Vous pouvez améliorer un pouvoir !", "Eine Kraft kann verbessert werden!"),
    58: ("Collect more to upgrade.", "收集更多材料来升级。", "Reúne más para mejorar.",
         "Récoltez-en plus pour améliorer.", "Sammle mehr zum Verbessern."),
    # town guide captions, screens 8, 10, 12, 13, 17, 18, 19 and 22
    59: ("Run to earn coins for the next step. Your coins:", "去奔跑赚金币，继续建设吧！当前金币：",
         "Corre para ganar monedas para el siguiente paso. Tus monedas:",
         "Courez pour gagner des pièces pour la prochaine étape. Vos pièces :",
         "Lauf los und verdiene Münzen für den nächsten Schritt. Deine Münzen:"),
    60: ("Every step raises your town score. It multiplies your run score:",
         "每次建造都会提高小镇积分，它会成倍提高跑酷得分！当前积分：",
         "Cada paso sube la puntuación del pueblo y multiplica tus puntos:",
         "Chaque étape augmente le score de la ville qui multiplie vos points :",
         "Jeder Bauschritt erhöht die Stadtwertung. Sie vervielfacht deine Punkte:"),
    61: ("Finish today's mission to win:", "完成今日任务可获得：", "Completa la misión de hoy y gana:",
         "Réussissez la mission du jour pour gagner :", "Schaffe die heutige Mission und gewinne:"),
    62: ("Your mission counts during every run. Let's go!", "每次奔跑都会计入任务进度，出发吧！",
         "Tu misión cuenta en cada carrera. ¡Vamos!", "Votre mission compte à chaque course. C'est parti !",
         "Deine Mission zählt bei jedem Lauf. Los geht's!"),
    63: ("Chests hold coins and jewels as well as upgrade materials.", "宝箱里有金币、宝石和升级材料。",
         "Los cofres traen monedas y joyas además de materiales.",
         "Les coffres contiennent des pièces et des joyaux ainsi que des matériaux.",
         "Truhen enthalten Münzen und Juwelen sowie Material."),
    64: ("Big chests need time to unlock before they open.", "大宝箱需要解锁一段时间才能打开。",
         "Los cofres grandes necesitan tiempo para abrirse.",
         "Les grands coffres doivent se déverrouiller avant de s'ouvrir.",
         "Große Truhen brauchen Zeit zum Aufschließen."),
    65: ("Up to four big chests can wait in line.", "最多可以有四个大宝箱排队等待。",
         "Hasta cuatro cofres grandes pueden esperar en fila.",
         "Jusqu'à quatre grands coffres peuvent attendre leur tour.",
         "Bis zu vier große Truhen können warten."),
    66: ("Use materials to make your shield last longer:", "用材料升级护盾，让它持续更久：",
         "Usa materiales para que tu escudo dure más:", "Utilisez des matériaux pour prolonger votre bouclier :",
         "Mit Material hält dein Schild länger:"),
    # the explanation panel reads 67 then 68 69 68 70 68 71 68 72: a loop of steps
    67: ("Run and grab coins and medals", "奔跑收集金币和奖章", "Corre y recoge monedas y medallas",
         "Courez et ramassez pièces et médailles", "Lauf und sammle Münzen und Medaillen"),
    68: ("then", "然后", "luego", "puis", "dann"),
    69: ("Open treasure chests", "打开宝箱", "Abre cofres del tesoro", "Ouvrez des coffres au trésor",
         "Öffne Schatztruhen"),
    70: ("Collect upgrade materials", "收集升级材料", "Reúne materiales de mejora", "Récoltez des matériaux",
         "Sammle Upgrade-Material"),
    71: ("Upgrade your cat's powers", "升级猫咪的能力", "Mejora los poderes de tu gato",
         "Améliorez les pouvoirs de votre chat", "Verbessere die Kräfte deiner Katze"),
    72: ("Run farther and score higher!", "跑得更远，得分更高！", "¡Corre más lejos y suma más puntos!",
         "Courez plus loin et marquez plus !", "Lauf weiter und punkte höher!"),
    73: ("Daily mission", "每日任务", "Misión diaria", "Mission du jour", "Tagesmission"),
    74: ("Not enough jewels!", "宝石不足！", "¡No tienes suficientes joyas!", "Pas assez de joyaux !",
         "Nicht genug Juwelen!"),
    75: ("Swipe up to jump over it!", "向上滑动跳过障碍！", "¡Desliza hacia arriba para saltarlo!",
         "Glissez vers le haut pour sauter !", "Nach oben wischen zum Drüberspringen!"),
    76: ("Mission ends in: ", "任务剩余时间：", "La misión termina en: ", "Fin de la mission : ", "Mission endet in: "),
    77: ("Big chest bought! Start unlocking it now.", "购买成功！快去开始解锁大宝箱吧。",
         "¡Cofre grande comprado! Empieza a abrirlo.", "Grand coffre acheté ! Lancez son ouverture.",
         "Große Truhe gekauft! Starte jetzt das Aufschließen."),
    78: ("Today's mission is complete. Come back tomorrow!", "今日任务已完成，明天再来吧！",
         "¡Misión de hoy completada! Vuelve mañana.", "Mission du jour accomplie ! Revenez demain.",
         "Tagesmission geschafft! Komm morgen wieder."),
    79: ("Your progress cannot be saved: ", "无法保存游戏进度：", "No se puede guardar tu progreso: ",
         "Impossible de sauvegarder ta progression : ", "Dein Fortschritt kann nicht gespeichert werden: "),
    # run panels, start-up and the desktop services ("{0}", "{1}": numbers or names put in)
    80: ("No thanks", "不用了", "No gracias", "Non merci", "Nein danke"),
    81: ("Need", "还需", "Faltan", "Il manque", "Benötigt"),
    82: ("Town", "小镇", "Pueblo", "Village", "Stadt"),
    83: ("Build", "建造", "Construir", "Construire", "Bauen"),
    84: ("Town score", "小镇积分", "Puntos del pueblo", "Score du village", "Stadtpunkte"),
    85: ("Get ready!", "准备！", "¡Prepárate!", "Prêt ?", "Mach dich bereit!"),
    86: ("Daily mission", "每日任务", "Misión diaria", "Mission du jour", "Tagesmission"),
    87: ("GO!", "出发！", "¡YA!", "C'est parti !", "LOS!"),
    88: ("Run. Collect. Build the town.", "奔跑，收集，建设小镇。", "Corre. Recoge. Construye el pueblo.",
         "Cours. Ramasse. Bâtis le village.", "Lauf. Sammle. Bau die Stadt."),
    89: ("Loading the town...", "正在加载小镇……", "Cargando el pueblo...", "Chargement du village...",
         "Die Stadt wird geladen..."),
    90: ("Loading...", "加载中……", "Cargando...", "Chargement...", "Wird geladen..."),
    91: ("Sandbox store", "测试商店", "Tienda de prueba", "Boutique de test", "Test-Laden"),
    92: ("This is a test store: no real money is taken.", "这是测试商店：不会扣除真实的钱。",
         "Es una tienda de prueba: no se cobra dinero real.",
         "Boutique de test : aucun argent réel n'est débité.",
         "Das ist ein Test-Laden: Es wird kein echtes Geld abgebucht."),
    93: ("Buy {0}?", "购买{0}？", "¿Comprar {0}?", "Acheter {0} ?", "{0} kaufen?"),
    94: ("Confirm", "确认", "Confirmar", "Confirmer", "Bestätigen"),
    95: ("Cancel", "取消", "Cancelar", "Annuler", "Abbrechen"),
    96: ("{0} for {1}", "{0}（{1}）", "{0} por {1}", "{0} pour {1}", "{0} für {1}"),
    97: ("House advert", "自家广告", "Anuncio de la casa", "Publicité maison", "Eigenwerbung"),
    98: ("Tavrin needs builders!", "塔夫林需要建设者！", "¡Tavrin necesita constructores!",
         "Tavrin cherche des bâtisseurs !", "Tavrin sucht Baumeister!"),
    99: ("Run. Collect coins. Raise the town.", "奔跑，收集金币，建起小镇。",
         "Corre. Recoge monedas. Levanta el pueblo.", "Cours. Ramasse des pièces. Élève le village.",
         "Lauf. Sammle Münzen. Bau die Stadt auf."),
    100: ("You can close this in {0}", "{0}秒后可关闭", "Podrás cerrar en {0}", "Fermeture possible dans {0}",
         "Schließen in {0}"),
    101: ("Close", "关闭", "Cerrar", "Fermer", "Schließen"),
    102: ("House advert video", "自家广告视频", "Vídeo de la casa", "Vidéo maison", "Eigenwerbung (Video)"),
    103: ("Meet the cats of Tavrin", "认识塔夫林的猫咪们", "Conoce a los gatos de Tavrin",
          "Découvrez les chats de Tavrin", "Die Katzen von Tavrin"),
    104: ("Reward earned! Close to go on.", "已获得奖励！关闭后继续。", "¡Premio ganado! Cierra para seguir.",
          "Récompense gagnée ! Fermez pour continuer.", "Belohnung verdient! Schließen und weiter."),
    105: ("Reward in {0} s (closing now gives none)", "{0}秒后获得奖励（现在关闭则没有奖励）",
          "Premio en {0} s (si cierras ahora no hay)", "Récompense dans {0} s (fermer maintenant : rien)",
          "Belohnung in {0} s (jetzt schließen: keine)"),
    # why progress cannot be saved, after text 79
    106: ("the storage is full.", "存储空间已满。", "el almacenamiento está lleno.", "le stockage est plein.",
          "der Speicher ist voll."),
    107: ("the game folder is read-only.", "游戏文件夹为只读。", "la carpeta del juego es de solo lectura.",
          "le dossier du jeu est en lecture seule.", "der Spielordner ist schreibgeschützt."),
    108: ("the save file cannot be written.", "无法写入存档文件。", "no se puede escribir el archivo de guardado.",
          "le fichier de sauvegarde ne peut pas être écrit.", "die Speicherdatei kann nicht geschrieben werden."),
    # the settings window's language choice
    109: ("Language", "语言", "Idioma", "Langue", "Sprache"),
    # the shop, the gift panel and the sandbox store: what a pay item is
    115: ("{0} Tavrincoins", "{0}塔夫币", "{0} monedas Tavrin", "{0} pièces Tavrin", "{0} Tavrin-Münzen"),
    116: ("{0} Jewels", "{0}宝石", "{0} joyas", "{0} joyaux", "{0} Juwelen"),
    117: ("Get it", "领取", "Obtener", "Obtenir", "Holen"),
    118: ("In this pack", "礼包内容", "En este pack", "Dans ce pack", "In diesem Paket"),
    119: ("New cat", "新猫咪", "Gato nuevo", "Nouveau chat", "Neue Katze"),
    # the town guide's captions on the screens that point at a control
    120: ("Let's build our town! Tap here to see what to build.", "一起来建设小镇吧！点这里看看能建什么。",
          "¡Construyamos el pueblo! Toca aquí para ver qué construir.",
          "Construisons la ville ! Touchez ici pour voir quoi bâtir.",
          "Bauen wir die Stadt! Tippe hier für die Bauliste."),
    121: ("The first step is on me: tap Build!", "第一次建造免费：点击建造！", "El primer paso lo pago yo: ¡toca Construir!",
          "La première étape est offerte : touchez Bâtir !", "Der erste Schritt geht auf mich: Tippe auf Bauen!"),
    122: ("Close the list and look at your town.", "关闭列表，看看你的小镇。", "Cierra la lista y mira tu pueblo.",
          "Fermez la liste et admirez votre ville.", "Schließe die Liste und sieh dir deine Stadt an."),
    123: ("Close the missions. Time for a run!", "关闭任务，该去奔跑了！", "Cierra las misiones. ¡A correr!",
          "Fermez les missions. Place à la course !", "Schließe die Missionen. Zeit zum Laufen!"),
    124: ("Well done! Close the chest window.", "干得好！关闭宝箱窗口。", "¡Bien hecho! Cierra la ventana de cofres.",
          "Bravo ! Fermez la fenêtre des coffres.", "Gut gemacht! Schließe das Truhenfenster."),
    125: ("Tap to go on", "点击继续", "Toca para seguir", "Touchez pour continuer", "Tippen zum Weitermachen"),
}
LANGUAGE.update({110 + i: name for i, name in enumerate(GIFT_PACK_NAMES)})

# ---------------------------------------------------------------- characters
# (id, names L1..L5, coin price, revives, build steps, (brole o,m), (double o,m),
#  (magnet and aeroplane o,m), suit parts)
# The magnet and the aeroplane share one pair of levels per cat, so the two
# column pairs read alike whichever slot a screen maps them to.
CHARACTERS = [
    (1001, ("Tavrin", "塔夫林", "Tavrin", "Tavrin", "Tavrin"), 0, 0, 0, (1, 6), (1, 6), (1, 6),
     ["J_Body", "J_Head", "J_Tail", "J_Scarf"]),
    (1002, ("Sheriff Dusty", "警长达斯蒂", "Sheriff Dusty", "Shérif Dusty", "Sheriff Dusty"), 0, 1, 24,
     (2, 8), (1, 8), (2, 8), ["Cowboy_Body", "Cowboy_Hat", "Cowboy_Vest", "Cowboy_Boots"]),
    (1003, ("Explorer Kiki", "探险家琪琪", "Exploradora Kiki", "Exploratrice Kiki", "Entdeckerin Kiki"), 0, 1, 36,
     (1, 8), (2, 9), (3, 10), ["Explorer_Body", "Explorer_Helmet", "Explorer_Pack"]),
    (1004, ("Hip-Hop Milo", "嘻哈米洛", "Milo Hip-Hop", "Milo Hip-Hop", "Hip-Hop-Milo"), 0, 1, 0,
     (2, 9), (2, 9), (2, 9), ["HipHop_Body", "HipHop_Cap", "HipHop_Chain"]),
    (1005, ("King Leo", "狮王利奥", "Rey Leo", "Roi Léo", "König Leo"), 0, 2, 48,
     (3, 12), (3, 12), (3, 12), ["King_Body", "King_Crown", "King_Cape"]),
    (1006, ("Ninja Shadow", "忍者小影", "Ninja Sombra", "Ninja Ombre", "Ninja Schatten"), 0, 1, 0,
     (3, 10), (1, 9), (2, 10), ["Shadow_Body", "Shadow_Mask", "Shadow_Belt"]),
    (1007, ("Merlin the Magician", "魔法师梅林", "Merlín el Mago", "Merlin l'Enchanteur", "Zauberer Merlin"), 0, 1, 0,
     (1, 9), (2, 10), (3, 11), ["Mage_Body", "Mage_Hat", "Mage_Robe", "Mage_Wand"]),
    (1008, ("Astronaut Nova", "宇航员诺娃", "Astronauta Nova", "Astronaute Nova", "Astronautin Nova"), 20000, 2, 0,
     (2, 10), (2, 10), (4, 12), ["Astro_Body", "Astro_Helmet", "Astro_Suit"]),
    (1009, ("Count Dracat", "德古拉伯爵猫", "Conde Dragato", "Comte Dracat", "Graf Drakatz"), 20000, 2, 0,
     (4, 12), (2, 10), (3, 11), ["Count_Body", "Count_Cape", "Count_Collar"]),
    (1010, ("Captain Barnacle", "海盗船长巴纳", "Capitán Percebe", "Capitaine Bernacle", "Käpt'n Seepocke"), 25000, 1, 0,
     (2, 11), (4, 12), (3, 11), ["Pirate_Body", "Pirate_Hat", "Pirate_Patch", "Pirate_Coat"]),
    (1011, ("Chef Pierre", "大厨皮埃尔", "Chef Pierre", "Chef Pierre", "Koch Pierre"), 30000, 2, 0,
     (2, 10), (3, 12), (4, 12), ["Chef_Body", "Chef_Hat", "Chef_Apron"]),
    (1012, ("Samurai Kenji", "武士健二", "Samurái Kenji", "Samouraï Kenji", "Samurai Kenji"), 40000, 2, 0,
     (4, 13), (3, 12), (3, 12), ["Samurai_Body", "Samurai_Helmet", "Samurai_Armor"]),
    (1013, ("Lucky Goldie", "招财猫金金", "Goldie la Suertuda", "Goldie Porte-Bonheur", "Glückskatze Goldie"),
     50000, 3, 0, (4, 15), (5, 15), (4, 15), ["Lucky_Body", "Lucky_Bell", "Lucky_Coin"]),
]
UPGRADE_COST = 5  # the guide shows cost x (starting shield level + 1): 10 for the first upgrade

# ---------------------------------------------------------------- buildings
BUILDINGS = [
    (("Cat Café", "猫咪咖啡馆", "Café Gatuno", "Café des Chats", "Katzencafé"), [
        ("The coffee smells wonderful today.", "今天的咖啡好香啊。", "Hoy el café huele de maravilla.",
         "Le café sent si bon aujourd'hui.", "Der Kaffee duftet heute herrlich."),
        ("One milk with extra foam please!", "一杯牛奶，多加奶泡！", "¡Una leche con mucha espuma por favor!",
         "Un lait avec beaucoup de mousse s'il vous plaît !", "Eine Milch mit extra Schaum bitte!"),
        ("Best nap spot in town: the window seat.", "全镇最好的午睡位置：靠窗的座位。",
         "El mejor sitio para la siesta: junto a la ventana.", "Le meilleur coin sieste : près de la fenêtre.",
         "Bester Schlafplatz der Stadt: am Fenster."),
    ]),
    (("Fish Market", "鱼市", "Mercado de Pescado", "Marché aux Poissons", "Fischmarkt"), [
        ("Fresh fish! My favourite place.", "新鲜的鱼！我最爱的地方。", "¡Pescado fresco! Mi lugar favorito.",
         "Du poisson frais ! Mon endroit préféré.", "Frischer Fisch! Mein Lieblingsort."),
        ("Just looking... just sniffing...", "只是看看……只是闻闻……", "Solo miro... solo huelo...",
         "Je regarde... je renifle juste...", "Nur gucken... nur schnuppern..."),
        ("One day I will buy the biggest tuna here.", "总有一天我要买下这里最大的金枪鱼。",
         "Algún día compraré el atún más grande de aquí.", "Un jour j'achèterai le plus gros thon d'ici.",
         "Eines Tages kaufe ich hier den größten Thunfisch."),
    ]),
    (("Bakery", "面包房", "Panadería", "Boulangerie", "Bäckerei"), [
        ("Warm bread and warm paws.", "热乎乎的面包，暖洋洋的爪子。", "Pan caliente y patas calentitas.",
         "Pain chaud et pattes au chaud.", "Warmes Brot und warme Pfoten."),
        ("The baker saves the crusts for me.", "面包师总给我留面包边。", "El panadero me guarda las cortezas.",
         "Le boulanger me garde les croûtes.", "Der Bäcker hebt mir die Kruste auf."),
        ("Fish-shaped buns? Genius!", "鱼形面包？太天才了！", "¿Bollos con forma de pez? ¡Genial!",
         "Des brioches en forme de poisson ? Génial !", "Brötchen in Fischform? Genial!"),
    ]),
    (("Library", "图书馆", "Biblioteca", "Bibliothèque", "Bibliothek"), [
        ("Shh... the books are sleeping.", "嘘……书本们在睡觉。", "Shh... los libros duermen.",
         "Chut... les livres dorment.", "Pst... die Bücher schlafen."),
        ("I read a story about a flying cat.", "我读了一个会飞的猫的故事。", "Leí un cuento de un gato volador.",
         "J'ai lu l'histoire d'un chat volant.", "Ich habe von einer fliegenden Katze gelesen."),
        ("A warm book makes a fine pillow.", "暖和的书是很棒的枕头。", "Un libro tibio es una buena almohada.",
         "Un livre tiède fait un bon oreiller.", "Ein warmes Buch ist ein feines Kissen."),
    ]),
    (("Post Office", "邮局", "Correos", "Bureau de Poste", "Postamt"), [
        ("Any letters for Tavrin today?", "今天有塔夫林的信吗？", "¿Hay cartas para Tavrin hoy?",
         "Du courrier pour Tavrin aujourd'hui ?", "Post für Tavrin heute?"),
        ("I love big parcels – and their boxes!", "我爱大包裹——还有它们的纸箱！",
         "Me encantan los paquetes grandes – ¡y sus cajas!", "J'adore les gros colis – et leurs cartons !",
         "Ich liebe große Pakete – und ihre Kartons!"),
        ("Stamps taste funny.", "邮票的味道好奇怪。", "Los sellos saben raro.", "Les timbres ont un drôle de goût.",
         "Briefmarken schmecken komisch."),
    ]),
    (("Toy Shop", "玩具店", "Juguetería", "Magasin de Jouets", "Spielzeugladen"), [
        ("So many balls of yarn!", "好多毛线球！", "¡Cuántos ovillos de lana!", "Que de pelotes de laine !",
         "So viele Wollknäuel!"),
        ("The toy mouse winked at me.", "玩具老鼠对我眨眼了。", "El ratón de juguete me guiñó un ojo.",
         "La souris en peluche m'a fait un clin d'œil.", "Die Spielzeugmaus hat mir zugezwinkert."),
        ("Just one more feather wand...", "再买一根逗猫棒就好……", "Solo una varita de plumas más...",
         "Juste une plume de plus...", "Nur noch ein Federstab..."),
    ]),
    (("Clock Tower", "钟楼", "Torre del Reloj", "Tour de l'Horloge", "Uhrturm"), [
        ("Tick tock – time for a run!", "滴答滴答，该去跑步了！", "Tic tac – ¡hora de correr!",
         "Tic tac – c'est l'heure de courir !", "Tick tack – Zeit zum Laufen!"),
        ("From up there I can see the whole town.", "从上面能看到整个小镇。", "Desde arriba se ve todo el pueblo.",
         "De là-haut on voit toute la ville.", "Von oben sieht man die ganze Stadt."),
        ("The bell is loud but my purr is louder.", "钟声很响，我的呼噜声更响。",
         "La campana suena fuerte pero mi ronroneo más.", "La cloche sonne fort mais mon ronron encore plus.",
         "Die Glocke ist laut – mein Schnurren lauter."),
    ]),
    (("Train Station", "火车站", "Estación de Tren", "Gare", "Bahnhof"), [
        ("All aboard the Whisker Express!", "胡须快车，上车啦！", "¡Todos al Expreso Bigotes!",
         "En voiture pour l'Express Moustache !", "Alle einsteigen in den Schnurrbart-Express!"),
        ("Trains are fast but I am faster.", "火车很快，我更快。", "Los trenes son rápidos pero yo más.",
         "Les trains sont rapides mais moi encore plus.", "Züge sind schnell – ich bin schneller."),
        ("Next stop: adventure!", "下一站：冒险！", "Próxima parada: ¡aventura!", "Prochain arrêt : l'aventure !",
         "Nächster Halt: Abenteuer!"),
    ]),
    (("Theatre", "剧院", "Teatro", "Théâtre", "Theater"), [
        ("Tonight's show: The Nine Lives of Tavrin.", "今晚上演：《塔夫林的九条命》。",
         "Esta noche: Las nueve vidas de Tavrin.", "Ce soir : Les neuf vies de Tavrin.",
         "Heute Abend: Die neun Leben von Tavrin."),
        ("Bravo! Encore! Meow!", "好！再来一个！喵！", "¡Bravo! ¡Otra! ¡Miau!", "Bravo ! Bis ! Miaou !",
         "Bravo! Zugabe! Miau!"),
        ("I was born for the stage.", "我天生就属于舞台。", "Nací para el escenario.", "Je suis né pour la scène.",
         "Ich bin für die Bühne geboren."),
    ]),
    (("Lighthouse", "灯塔", "Faro", "Phare", "Leuchtturm"), [
        ("The light guides the fishing boats home.", "灯光指引渔船回家。", "La luz guía a los barcos a casa.",
         "La lumière ramène les bateaux au port.", "Das Licht führt die Fischerboote heim."),
        ("Sea breeze in my whiskers.", "海风吹过我的胡须。", "Brisa marina en mis bigotes.",
         "La brise marine dans mes moustaches.", "Meeresbrise in meinen Schnurrhaaren."),
        ("I can see the fish from here!", "从这里能看见鱼！", "¡Desde aquí veo los peces!",
         "D'ici je vois les poissons !", "Von hier sehe ich die Fische!"),
    ]),
    (("Observatory", "天文台", "Observatorio", "Observatoire", "Sternwarte"), [
        ("Is there a star shaped like a fish?", "有鱼形状的星星吗？", "¿Hay una estrella con forma de pez?",
         "Existe-t-il une étoile en forme de poisson ?", "Gibt es einen Stern in Fischform?"),
        ("The moon looks like a bowl of milk.", "月亮像一碗牛奶。", "La luna parece un tazón de leche.",
         "La lune ressemble à un bol de lait.", "Der Mond sieht aus wie eine Schale Milch."),
        ("One day I will fly to the stars.", "总有一天我要飞向星星。", "Algún día volaré hasta las estrellas.",
         "Un jour je m'envolerai vers les étoiles.", "Eines Tages fliege ich zu den Sternen."),
    ]),
    (("Tavrin Castle", "塔夫林城堡", "Castillo Tavrin", "Château de Tavrin", "Schloss Tavrin"), [
        ("Our town is finally complete!", "我们的小镇终于建成了！", "¡Nuestro pueblo por fin está completo!",
         "Notre ville est enfin terminée !", "Unsere Stadt ist endlich fertig!"),
        ("Every room has a sunny windowsill.", "每个房间都有晒太阳的窗台。", "Cada sala tiene una ventana soleada.",
         "Chaque pièce a un rebord de fenêtre ensoleillé.", "Jedes Zimmer hat ein sonniges Fensterbrett."),
        ("A castle fit for a cat king!", "这座城堡配得上猫王！", "¡Un castillo digno de un rey gato!",
         "Un château digne d'un roi chat !", "Ein Schloss für einen Katzenkönig!"),
    ]),
]

STEP_NAMES = ("Foundations", "Walls", "Roof", "Grand opening")
# The fourth step of each building is paid in jewels, the others in coins.
STEP_JEWELS = (5, 8, 10, 12, 15, 18, 20, 25, 30, 35, 40, 50)


def step_coins(k):
    """Coin price of construction step k (1 to 48), rounded to 50."""
    raw = 100 + 40 * k + 5 * k * k
    return int(round(raw / 50.0)) * 50


# ---------------------------------------------------------------- power-ups
# rows 1 to 4: shield, double coin, magnet, aeroplane; duration = base + level x step
POWERS = [(4, 1), (6, 1), (6, 1), (5, 0.5)]

# ---------------------------------------------------------------- treasure boxes
TREASURE_BOXES = [
    # type, gems, wait seconds, materials, coins min;max, picture, names, prop chance, open price
    (2, 5, 3600, 20, "600;1000", "Picture/TB_Big",
     ("Big Chest", "大宝箱", "Cofre grande", "Grand coffre", "Große Truhe"), 0.3, 10),
    (3, 3, 86400, 15, "200;600", "Picture/TB_Free",
     ("Free Chest", "免费宝箱", "Cofre gratis", "Coffre gratuit", "Gratis-Truhe"), 0.2, 0),
    (4, 10, 0, 50, "1200;1600", "Picture/TB_Coin",
     ("Coin Chest", "金币宝箱", "Cofre de monedas", "Coffre à pièces", "Münztruhe"), 0.5, 40),
]

# ---------------------------------------------------------------- rewards
# Boxes draw four different rows of their reward id and never draw rows
# 2, 9, 16, 35 and 38; streak rewards consider every row of their id.
# Prop: 1 coin, 2 jewel, 3 daibi, 4 shield, 5 double coin, 6 magnet, 7 aeroplane material.
# (reward id, prop, odds, num, numfloat); box amounts other than jewels are set by the box.
BOX_REWARDS = [
    (1001, 1, 100, 400, 100), (1001, 2, 100, 4, 1), (1001, 3, 100, 2, 1), (1001, 4, 100, 15, 5),
    (1001, 5, 100, 15, 5), (1001, 6, 100, 15, 5), (1001, 7, 100, 15, 5),
    (1002, 1, 100, 1400, 200), (1002, 2, 100, 10, 2), (1002, 3, 100, 5, 1), (1002, 4, 100, 50, 10),
    (1002, 5, 100, 50, 10), (1002, 6, 100, 50, 10), (1002, 7, 100, 50, 10),
    # the tutorial box: exactly four rows, so the guided upgrade always finds shield material
    (1003, 1, 100, 800, 200), (1003, 2, 100, 6, 1), (1003, 3, 100, 2, 1), (1003, 4, 100, 20, 5),
    (1004, 1, 100, 800, 200), (1004, 2, 100, 6, 2), (1004, 3, 100, 2, 1), (1004, 4, 100, 20, 5),
    (1004, 5, 100, 20, 5), (1004, 6, 100, 20, 5), (1004, 7, 100, 20, 5),
]
# streak rewards 10001 to 10005 (after 2, 5, 8, 12 and 30 days); one row per id always pays
STREAK_REWARDS = [
    (10001, 1, 100, 1000, 100), (10001, 2, 50, 5, 1), (10001, 3, 30, 3, 1),
    (10002, 1, 100, 2000, 200), (10002, 2, 60, 10, 2), (10002, 3, 40, 5, 1),
    (10003, 1, 100, 3000, 300), (10003, 2, 100, 15, 3), (10003, 3, 50, 8, 2),
    (10004, 1, 100, 5000, 500), (10004, 2, 100, 25, 5), (10004, 3, 100, 10, 2),
    (10005, 1, 100, 10000, 1000), (10005, 2, 100, 50, 10), (10005, 3, 100, 30, 5),
]
SKIPPED_REWARD_ROWS = (2, 9, 16, 35, 38)


def reward_rows():
    """Interleaves the two lists so the rows boxes skip hold streak rows, which
    the streak roll reads in full: no box row is ever dead."""
    box, streak = list(BOX_REWARDS), list(STREAK_REWARDS)
    out = []
    total = len(box) + len(streak)
    for row in range(1, total + 1):
        if row in SKIPPED_REWARD_ROWS and streak:
            out.append(streak.pop(0))
        elif box:
            out.append(box.pop(0))
        else:
            out.append(streak.pop(0))
    return out


# ---------------------------------------------------------------- daily missions
# mission type: (explain L1..L5, explain2 L1..L5, targets for stars 1 2 3)
MISSIONS = {
    1: (("Pick up", "拾取", "Recoge", "Ramassez", "Sammle"),
        ("shields", "个护盾", "escudos", "boucliers", "Schilde"), (2, 4, 8)),
    2: (("Pick up", "拾取", "Recoge", "Ramassez", "Sammle"),
        ("aeroplanes", "架飞机", "aviones", "avions", "Flugzeuge"), (2, 4, 7)),
    3: (("Pick up", "拾取", "Recoge", "Ramassez", "Sammle"),
        ("magnets", "个磁铁", "imanes", "aimants", "Magnete"), (2, 4, 8)),
    4: (("Pick up", "拾取", "Recoge", "Ramassez", "Sammle"),
        ("double-coin boosts", "个双倍金币", "dobles monedas", "doubleurs de pièces", "Doppelmünzen"), (2, 4, 8)),
    5: (("Collect", "收集", "Reúne", "Récoltez", "Sammle"),
        ("coins", "枚金币", "monedas", "pièces", "Münzen"), (300, 800, 2000)),
    6: (("Run for", "奔跑", "Corre durante", "Courez pendant", "Laufe"),
        ("seconds", "秒", "segundos", "secondes", "Sekunden"), (120, 300, 600)),
    7: (("Jump", "跳跃", "Salta", "Sautez", "Springe"),
        ("times", "次", "veces", "fois", "Mal"), (30, 80, 200)),
    8: (("Roll", "翻滚", "Haz", "Faites", "Rolle dich"),
        ("times", "次", "volteretas", "roulades", "Mal"), (30, 80, 200)),
}

# ---------------------------------------------------------------- pay items
# id: (name, price in euro, content kind;amount joined by #)
# kinds: 1 coins, 2 jewels, 3 daibi, 4 bonus coins; character items carry 0;<character id>.
PAY_ITEMS = {
    1: ("50 Tavrincoins", 0.99, "3;50"),
    2: ("300 Tavrincoins", 4.99, "3;300"),
    3: ("700 Tavrincoins", 9.99, "3;700"),
    4: ("60 Jewels", 0.99, "2;60"),
    5: ("350 Jewels", 4.99, "2;350"),
    6: ("800 Jewels", 9.99, "2;800"),
    # 7 and 8 are paid with 20 and 60 daibi in the shop; the price cell holds that amount
    7: ("Coin Pack", 20, "1;1600#4;400"),
    8: ("Jewel Pack", 60, "2;40#1;2000"),
    9: ("Starter Pack", 1.99, "1;3000#2;30"),
    10: ("Magician Pack", 4.99, "1;5000#2;60"),
    11: ("Dracula Pack", 9.99, "1;10000#2;120"),
    12: ("Hip-Hop Milo", 2.99, "0;1004"),
    13: ("Ninja Shadow", 2.99, "0;1006"),
    14: ("Merlin the Magician", 2.99, "0;1007"),
    15: ("Astronaut Nova (coins only)", 0, "0;1008"),
    16: ("Count Dracat (coins only)", 0, "0;1009"),
    17: ("Captain Barnacle", 3.99, "0;1010"),
    18: ("Chef Pierre", 3.99, "0;1011"),
    19: ("Samurai Kenji", 4.99, "0;1012"),
    20: ("Lucky Goldie", 4.99, "0;1013"),
    21: ("Starter Pack (holiday price)", 0.99, "1;3000#2;30"),
    22: ("Magician Pack (holiday price)", 2.99, "1;5000#2;60"),
    23: ("Dracula Pack (holiday price)", 5.99, "1;10000#2;120"),
}

# ---------------------------------------------------------------- holidays
# first day (month/day) per year and the sale's length; every sale stays inside its month
HOLIDAYS = [
    ("New Year", {2018: "1/1", 2019: "1/1", 2020: "1/1"}, 3),
    ("Spring Festival", {2018: "2/15", 2019: "2/4", 2020: "1/24"}, 7),
    ("Qingming", {2018: "4/5", 2019: "4/5", 2020: "4/4"}, 3),
    ("Labour Day", {2018: "5/1", 2019: "5/1", 2020: "5/1"}, 4),
    ("Dragon Boat", {2018: "6/16", 2019: "6/7", 2020: "6/25"}, 3),
    # before Mid-Autumn: in 2020 both begin on 10/1 and the longer sale should win
    ("National Day", {2018: "10/1", 2019: "10/1", 2020: "10/1"}, 7),
    ("Mid-Autumn", {2018: "9/22", 2019: "9/13", 2020: "10/1"}, 3),
    ("Christmas", {2018: "12/24", 2019: "12/24", 2020: "12/24"}, 3),
]
HOLIDAY_YEARS = (2018, 2019, 2020)

# ---------------------------------------------------------------- quotes
QUOTES = [
    ("A cat always lands on its feet.", "猫咪总能稳稳落地。", "Un gato siempre cae de pie.",
     "Un chat retombe toujours sur ses pattes.", "Eine Katze landet immer auf den Pfoten."),
    ("Nap first. Run later.", "先睡一觉，再去奔跑。", "Primero la siesta. Luego a correr.",
     "D'abord la sieste. Ensuite la course.", "Erst ein Nickerchen. Dann laufen."),
    ("Every coin builds our town.", "每一枚金币都在建设我们的小镇。", "Cada moneda construye nuestro pueblo.",
     "Chaque pièce construit notre ville.", "Jede Münze baut unsere Stadt."),
    ("Fish for dinner – always!", "晚饭当然要吃鱼！", "¡Pescado para cenar – siempre!",
     "Du poisson au dîner – toujours !", "Fisch zum Abendessen – immer!"),
    ("Jump high and dream higher.", "跳得高，梦想更高。", "Salta alto y sueña más alto.",
     "Saute haut et rêve plus haut.", "Spring hoch und träum noch höher."),
    ("Nine lives but only one town.", "九条命，只有一个家。", "Nueve vidas y un solo pueblo.",
     "Neuf vies mais une seule ville.", "Neun Leben und nur eine Stadt."),
    ("Curiosity made me a champion.", "好奇心让我成为冠军。", "La curiosidad me hizo campeón.",
     "La curiosité a fait de moi un champion.", "Neugier hat mich zum Champion gemacht."),
    ("Whiskers forward – full speed!", "胡须向前，全速前进！", "¡Bigotes al frente y a toda velocidad!",
     "Moustaches en avant – à toute vitesse !", "Schnurrhaare nach vorn – volle Fahrt!"),
    ("The road is long but my tail is longer.", "路很长，我的尾巴更长。", "El camino es largo pero mi cola más.",
     "La route est longue mais ma queue encore plus.", "Der Weg ist lang – mein Schwanz ist länger."),
    ("A warm sunbeam is the best reward.", "温暖的阳光是最好的奖励。", "Un rayo de sol es el mejor premio.",
     "Un rayon de soleil est la meilleure récompense.", "Ein warmer Sonnenstrahl ist die beste Belohnung."),
    ("Purr more and worry less.", "多打呼噜，少些烦恼。", "Ronronea más y preocúpate menos.",
     "Ronronne plus et inquiète-toi moins.", "Mehr schnurren und weniger sorgen."),
    ("Never trust a cucumber.", "千万别相信黄瓜。", "Nunca te fíes de un pepino.",
     "Ne fais jamais confiance à un concombre.", "Trau niemals einer Gurke."),
    ("Small paws can build big dreams.", "小爪子也能建造大梦想。", "Patitas pequeñas construyen grandes sueños.",
     "De petites pattes bâtissent de grands rêves.", "Kleine Pfoten bauen große Träume."),
    ("Today's run is tomorrow's castle.", "今天的奔跑，明天的城堡。", "La carrera de hoy es el castillo de mañana.",
     "La course d'aujourd'hui est le château de demain.", "Der Lauf von heute ist das Schloss von morgen."),
    ("When in doubt – roll!", "拿不准的时候，就翻滚！", "¿Dudas? ¡Rueda!", "Dans le doute – roule !",
     "Im Zweifel – rollen!"),
    ("My magnet and I are best friends.", "磁铁是我最好的朋友。", "Mi imán y yo somos mejores amigos.",
     "Mon aimant et moi sommes inséparables.", "Mein Magnet und ich sind beste Freunde."),
    ("Up in the clouds everything is quiet.", "在云端，一切都很安静。", "En las nubes todo está tranquilo.",
     "Dans les nuages tout est calme.", "Über den Wolken ist alles ruhig."),
    ("A box is a cat's best treasure.", "纸箱是猫咪最好的宝藏。", "Una caja es el mejor tesoro de un gato.",
     "Une boîte est le plus beau trésor d'un chat.", "Ein Karton ist der größte Schatz einer Katze."),
    ("Friends make every road shorter.", "有朋友同行，路就不远。", "Con amigos todo camino es más corto.",
     "Avec des amis la route semble plus courte.", "Mit Freunden ist jeder Weg kürzer."),
    ("Meow means thank you.", "喵，就是谢谢的意思。", "Miau quiere decir gracias.", "Miaou veut dire merci.",
     "Miau heißt danke."),
    ("Stretch first and then sprint.", "先伸个懒腰，再冲刺。", "Primero estírate y luego corre.",
     "Étire-toi puis fonce.", "Erst strecken und dann sprinten."),
    ("Obstacles are just things to jump over.", "障碍就是用来跳过去的。", "Los obstáculos están para saltarlos.",
     "Les obstacles sont faits pour être sautés.", "Hindernisse sind zum Überspringen da."),
    ("I collect coins like other cats collect naps.", "我收集金币，就像别的猫收集午觉。",
     "Junto monedas como otros gatos juntan siestas.", "Je collectionne les pièces comme d'autres les siestes.",
     "Ich sammle Münzen wie andere Katzen Nickerchen."),
    ("Home is where the fish is.", "有鱼的地方就是家。", "El hogar está donde está el pescado.",
     "La maison est là où est le poisson.", "Zuhause ist da wo der Fisch ist."),
]

# ---------------------------------------------------------------- localised pictures
# prefix below LanImage/ (the picture is <prefix>_<language>): caption per language
LAN_IMAGES = [
    ("GO", ("GO!", "出发！", "¡YA!", "GO !", "LOS!")),
    ("OK", ("OK", "确定", "Vale", "OK", "OK")),
    ("Open", ("Open", "打开", "Abrir", "Ouvrir", "Öffnen")),
    ("TbTitle", ("Treasure Chests", "宝箱", "Cofres", "Coffres au trésor", "Schatztruhen")),
    ("ljdk", ("Open Now", "立即打开", "Abrir ya", "Ouvrir tout de suite", "Sofort öffnen")),
    ("OpenAtOnce", ("Skip the Wait", "跳过等待", "Sin esperar", "Sans attendre", "Nicht warten")),
    ("SetTitle", ("Settings", "设置", "Ajustes", "Réglages", "Einstellungen")),
    ("SetReturn", ("Back", "返回", "Volver", "Retour", "Zurück")),
    ("Yulu/Setting", ("Tavrin says...", "塔夫林语录", "Tavrin dice...", "Tavrin dit...", "Tavrin sagt...")),
    ("cg", ("Success!", "成功！", "¡Éxito!", "Réussi !", "Geschafft!")),
    ("continue", ("Continue", "继续", "Continuar", "Continuer", "Weiter")),
    ("giveup", ("Give Up", "放弃", "Rendirse", "Abandonner", "Aufgeben")),
    ("jixu2", ("Paused", "暂停", "Pausa", "Pause", "Pause")),
    ("dffb", ("Best Score", "最高得分", "Récord", "Record", "Rekord")),
    ("doubleBtm", ("Double Coins", "金币翻倍", "Monedas x2", "Pièces x2", "Münzen x2")),
    ("gaofen", ("New Record!", "新纪录！", "¡Nuevo récord!", "Nouveau record !", "Neuer Rekord!")),
    ("replay", ("Play Again", "再玩一次", "Otra vez", "Rejouer", "Nochmal")),
    ("equip1", ("Equip", "装备", "Equipar", "Équiper", "Ausrüsten")),
    ("equip2", ("Equipped", "已装备", "Equipado", "Équipé", "Ausgerüstet")),
    ("EquipUnlocked 2", ("Unlock", "解锁", "Desbloquear", "Débloquer", "Freischalten")),
    ("g1", ("Tap to start!", "点击开始！", "¡Toca para empezar!", "Touchez pour commencer !", "Tippen zum Starten!")),
    ("g2", ("Swipe right!", "向右滑动！", "¡Desliza a la derecha!", "Glissez à droite !", "Nach rechts wischen!")),
    ("g3", ("Swipe left!", "向左滑动！", "¡Desliza a la izquierda!", "Glissez à gauche !", "Nach links wischen!")),
    # the step's card also carries text 75, the how: the title stays short
    ("g4", ("Jump!", "跳跃！", "¡Salta!", "Saute !", "Spring!")),
    ("g5", ("Swipe down to roll!", "向下滑动翻滚！", "¡Desliza abajo para rodar!", "Glissez vers le bas pour rouler !",
            "Nach unten wischen zum Rollen!")),
] + [("gift%d" % (i + 1), n) for i, n in enumerate(GIFT_PACK_NAMES)] + [
    ("jfx2", ("Score x2", "积分x2", "Puntos x2", "Score x2", "Punkte x2")),
    ("lq", ("Claim", "领取", "Recoger", "Récupérer", "Abholen")),
    ("mrrw", ("Daily Mission", "每日任务", "Misión diaria", "Mission du jour", "Tagesmission")),
    ("revive", ("Revive?", "复活？", "¿Revivir?", "Revivre ?", "Wiederbeleben?")),
] + [("Yulu/%d" % (i + 1), q) for i, q in enumerate(QUOTES)]


def main():
    parse_out()
    os.makedirs(OUT, exist_ok=True)
    counts = {}

    counts["LanguageData"] = write_table(
        "LanguageData", ["Id"] + list(LANGS),
        [[i] + list(LANGUAGE[i]) for i in sorted(LANGUAGE)])

    # ---- characters and their suits
    header = ["Row", "CharacterId", "CoinPrice", "GemPrice", "Resurrection", "BulidPrice", "ShowFbx",
              "NameL1", "NameL2", "NameL3", "NameL4", "NameL5", "Cost",
              "BroleOriginal", "BroleMax", "DoubleCoinOriginal", "DoubleCoinMax",
              "PlaneOriginal", "PlaneMax", "MagnetOrigianl", "MagnetMax"]
    rows = []
    for cid, names, coins, revives, steps, brole, double, flymag, parts in CHARACTERS:
        rows.append([cid - 1000, cid, coins, 0, revives, steps, "，".join(parts)] + list(names) +
                    [UPGRADE_COST, brole[0], brole[1], double[0], double[1],
                     flymag[0], flymag[1], flymag[0], flymag[1]])
    counts["CharacterData"] = write_table("CharacterData", header, rows)

    rows = []
    for index, ch in enumerate(CHARACTERS):
        for part in ch[8]:
            rows.append([len(rows) + 1, index + 1, part])
    counts["CharacterMaterialData"] = write_table("CharacterMaterialData", ["Id", "Mid", "Name"], rows)

    rows = [[i + 1, "Fur_" + ch[1][0].split()[-1], i + 1] for i, ch in enumerate(CHARACTERS)]
    counts["MaterialData"] = write_table("MaterialData", ["Id", "MaterialName", "MaterialID"], rows)

    counts["PowerUpgradeData"] = write_table(
        "PowerUpgradeData", ["Id", "Name", "OriginalTime", "UpgradeTime"],
        [[i + 1, name, o, u] for i, (name, (o, u)) in
         enumerate(zip(("Shield", "DoubleCoin", "Magnet", "Aeroplane"), POWERS))])

    # ---- town
    header = ["Row", "Id", "Name", "Words"] + ["NameL%d" % n for n in range(1, 6)] + \
             ["WordsL%d" % n for n in range(1, 6)]
    rows = []
    for b, (names, lines) in enumerate(BUILDINGS, start=1):
        for line in lines:
            for text in line:
                if ";" in text:
                    sys.exit(f"building {b}: line {text!r} holds the list separator")
        words = [";".join(line[n] for line in lines) for n in range(5)]
        rows.append([b, b, names[0], words[0]] + list(names) + words)
    counts["BuildingData"] = write_table("BuildingData", header, rows)

    header = ["Row", "Id", "Day", "Name", "Time", "StartConversationId", "FinishConversationId", "NeedStar",
              "BuildingId", "TaskId", "Prepose", "Next", "DayProgress", "IconPath", "CostCoinNum",
              "CostJewelNum"]
    rows = []
    for k in range(1, 49):
        b, n = (k - 1) // 4 + 1, (k - 1) % 4 + 1
        coins = 0 if n == 4 else step_coins(k)
        jewels = STEP_JEWELS[b - 1] if n == 4 else 0
        rows.append([k, k, b, "%s: %s" % (BUILDINGS[b - 1][0][0], STEP_NAMES[n - 1]), 6, "", 0, 0, b, n,
                     "" if k == 1 else k - 1, "" if k == 48 else k + 1, 25, "Picture/Task_%d_%d" % (b, n),
                     coins, jewels])
    counts["TaskData"] = write_table("TaskData", header, rows)

    # ---- boxes, rewards, missions
    header = ["Id", "GetGemNum", "NeedTime", "GetMatNum", "GetCoinNum", "Path",
              "TBNameL1", "TBNameL2", "TBNameL3", "TBNameL4", "TBNameL5", "PropChance", "OpenCoin"]
    counts["TreasureBoxData"] = write_table(
        "TreasureBoxData", header,
        [[t, g, w, m, c, p] + list(names) + [ch, oc] for t, g, w, m, c, p, names, ch, oc in TREASURE_BOXES])

    counts["RewardData"] = write_table(
        "RewardData", ["Id", "RewardId", "Prop", "Odds", "Num", "NumFloat"],
        [[i + 1] + list(r) for i, r in enumerate(reward_rows())])

    header = ["Id", "Type", "MissionType", "Nums", "Star", "PictureId"] + \
             ["ExplainL%d" % n for n in range(1, 6)] + ["Explain2L%d" % n for n in range(1, 6)] + \
             ["TaskProp", "RewardId"]
    rows = []
    for star in (1, 2, 3):
        for mtype in range(1, 9):
            explain, explain2, targets = MISSIONS[mtype]
            rows.append([len(rows) + 1, 1, mtype, targets[star - 1], star, mtype] + list(explain) +
                        list(explain2) + [1, 0])
    counts["DailyMissionData"] = write_table("DailyMissionData", header, rows)

    # ---- shop
    def price(p):
        return ("%g" % p) if isinstance(p, float) else str(p)
    counts["PayData"] = write_table(
        "PayData", ["Id", "NameAnd", "PriceAnd", "ContentAnd"],
        [[i, PAY_ITEMS[i][0], price(PAY_ITEMS[i][1]), PAY_ITEMS[i][2]] for i in sorted(PAY_ITEMS)])

    counts["HolidayData"] = write_table(
        "HolidayData", ["Id", "Name"] + ["Y%d" % y for y in HOLIDAY_YEARS] + ["ContinueDay"],
        [[i + 1, name] + [days[y] for y in HOLIDAY_YEARS] + [length]
         for i, (name, days, length) in enumerate(HOLIDAYS)])

    # ---- words
    counts["CatStory"] = write_table("CatStory", ["Row", "Id", "Word"],
                                     [[i + 1, i + 1, q[0]] for i, q in enumerate(QUOTES)])
    counts["LanImageLabels"] = write_table(
        "LanImageLabels", ["Id", "Prefix"] + list(LANGS),
        [[i + 1, prefix] + list(texts) for i, (prefix, texts) in enumerate(LAN_IMAGES)])

    for name in sorted(counts):
        print("%-24s %3d rows" % (name, counts[name]))


if __name__ == "__main__":
    main()
