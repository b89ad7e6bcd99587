#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the thirteen roster sources roster/*.toml.

The sources stay the roster's truth: `ringwald-cli roster build` reads them, and `roster update`
carries a change of them into a league. This script is how they are made, so that the next change
to the roster is made the same way: edit a division's character, its mix of styles or a name
pool below, run

    python3 roster/tools/make_roster.py            # writes roster/*.toml beside this folder
    python3 roster/tools/make_roster.py --out DIR  # writes them somewhere else

and measure the result with `ringwald-cli calibrate`. The output depends on nothing but this
file: the same script writes the same bytes on every machine (its own random generator, no
hashing of strings, no clock). Python 3.8 or later, standard library only.

How a boxer is made: his style gives the base of every rating, his division moves them all
(heavier men hit harder, are slower of hand and tire sooner; lighter men throw more and are
harder to stop), the boxer's place in the division's pecking order raises or lowers his skills a
little, and a small draw of his own keeps two men of one style apart. His qualifier is drawn
from the countries and cities that supply his division, and his names from that place's pool.
"""

import argparse
import os
import sys
import textwrap

# ---------------------------------------------------------------------------------------------
# A small generator of its own (SplitMix64), so that the output never changes with the Python
# version.


class Draw:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]

    def weighted(self, pairs):
        total = sum(w for _, w in pairs)
        at = self.below(total)
        for item, w in pairs:
            if at < w:
                return item
            at -= w
        return pairs[-1][0]

    def shuffle(self, items):
        items = list(items)
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]
        return items


# ---------------------------------------------------------------------------------------------
# Styles: the base ratings of each kind of boxer, before his division moves them. Ratings as in
# docs/roster.md: power, chin, defence, hand speed, cut resistance, durability, ring generalship,
# dirtiness, stoppage resistance, scoring style; `work` names the shape of his work rate over the
# rounds and `pace` its level; `bad` is bad nights.

RATING_KEYS = ["power", "chin", "defence", "hand_speed", "cut_resistance", "durability",
               "ring_generalship", "dirtiness", "stoppage_resistance", "scoring"]

STYLES = {
    #                 pw ch df hs cr du rg di sr sc   work        pace bad
    "champion":       (8, 8, 8, 7, 7, 7, 9, 1, 8, 3, "steady", 8, 0),
    "contender":      (8, 7, 7, 6, 6, 6, 7, 2, 7, 2, "steady", 8, 0),
    "prospect":       (7, 6, 6, 6, 6, 6, 6, 2, 7, 2, "steady", 8, 0),
    "big puncher":    (10, 5, 4, 4, 5, 6, 4, 3, 5, 1, "steady", 6, 0),
    "pure boxer":     (4, 6, 9, 8, 7, 5, 9, 0, 7, 3, "steady", 8, 0),
    "brawler":        (8, 7, 2, 3, 4, 8, 3, 5, 7, 1, "steady", 10, 0),
    "glass jaw":      (8, 1, 5, 6, 5, 5, 5, 2, 4, 1, "steady", 7, 0),
    "iron chin":      (6, 10, 3, 3, 6, 9, 4, 3, 9, 1, "steady", 8, 0),
    "bleeder":        (6, 6, 5, 6, 0, 0, 5, 2, 5, 1, "steady", 7, 0),
    "dirty":          (7, 6, 4, 4, 5, 7, 4, 10, 6, 0, "steady", 8, 0),
    "slow starter":   (6, 7, 6, 7, 5, 6, 6, 2, 6, 1, "slow", 8, 0),
    "fader":          (8, 5, 4, 7, 5, 5, 4, 2, 5, 1, "fader", 9, 0),
    "counter puncher": (6, 6, 9, 5, 6, 6, 8, 1, 6, 3, "steady", 5, 0),
    "volume puncher": (3, 6, 5, 9, 4, 6, 6, 2, 5, 1, "volume", 10, 0),
    "body puncher":   (7, 7, 5, 5, 6, 7, 5, 3, 7, 1, "steady", 8, 0),
    "veteran":        (6, 6, 7, 4, 3, 4, 8, 4, 5, 2, "steady", 6, 4),
    "journeyman":     (3, 5, 4, 3, 4, 5, 3, 3, 4, 0, "short", 5, 0),
}

STYLE_NOTES = {
    "champion": "champion",
    "contender": "contender",
    "prospect": "prospect",
    "big puncher": "big puncher",
    "pure boxer": "pure boxer",
    "brawler": "brawler",
    "glass jaw": "glass jaw",
    "iron chin": "iron chin",
    "bleeder": "bleeder",
    "dirty": "dirty fighter",
    "slow starter": "slow starter",
    "fader": "fader",
    "counter puncher": "counter puncher",
    "volume puncher": "volume puncher",
    "body puncher": "body puncher",
    "veteran": "veteran with bad nights",
    "journeyman": "journeyman",
}

# How good a boxer of the style is, for his place on the card: the skills of the men at the top
# of a division rise a little, those at the bottom fall.
STYLE_STANDING = {
    "champion": 2, "contender": 1, "prospect": 0, "veteran": 0, "journeyman": -2,
}


def work_rates(shape, pace):
    """His work rate in rounds 1 to 14 (the builder repeats the last for round 15)."""
    if shape == "steady":  # tires by one step every two rounds after round 2
        drops = [0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6]
    elif shape == "fader":  # fast from the bell, spent by the late rounds
        drops = [0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 8, 8, 8]
    elif shape == "slow":  # warms to his work, strongest late
        return [pace - 5, pace - 4, pace - 3, pace - 2, pace - 1, pace, pace, pace, pace, pace]
    elif shape == "volume":  # busy all night, tires slowly
        drops = [0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5]
    elif shape == "short":  # a journeyman's pace: fair early, little late
        drops = [0, 0, 0, 1, 1, 2, 2, 3]
    else:
        raise ValueError(shape)
    return [pace - d for d in drops]


INJURIES = ["back", "black eye", "forehead", "jaw", "cheek", "left hand", "mouth", "nose",
            "swelling eye", "right hand", "shoulder"]

# ---------------------------------------------------------------------------------------------
# Names. Each pool gives first names and the pieces of which its last names are made; a last
# name is a start and an end joined. Every piece was chosen to sound right for the place; the
# names are invented, and AVOID lists the last names that would call a real boxer or a famous
# person to mind.

POOLS = {
    "american": (
        ["MARCUS", "DESMOND", "TERRELL", "CALVIN", "WESLEY", "DWAYNE", "LAMONT", "OTIS", "VERNON",
         "GARRETT", "TRAVIS", "DALTON", "CORNELL", "JEROME", "BRANDON", "CLAYTON", "DARIUS",
         "QUENTIN", "ROSCOE", "HOLLIS", "LUTHER", "MALCOLM", "TYRONE", "DEMETRIUS", "RANDALL",
         "CURTIS", "ALONZO", "BYRON", "JAMAL", "ELIJAH", "KENDRICK", "RODNEY"],
        ["ASH", "BRAM", "CALD", "DUN", "FAIR", "GRAN", "HOL", "KEN", "MAR", "PEM", "RAD", "STAN",
         "THORN", "WHIT", "WIN", "HAR", "BROOK", "CROS", "LANG", "SHEL", "TILL", "BEL", "OAK",
         "RUTH"],
        ["BY", "FIELD", "FORD", "LEY", "TON", "WELL", "WORTH", "WOOD", "MORE", "STEAD", "WICK",
         "HAM", "RIDGE", "BURN", "DALE", "SBY", "LOW", "MAN"]),
    "english": (
        ["GRAHAM", "NIGEL", "LEWIS", "CONNOR", "ASHLEY", "JAMIE", "DARREN", "KIERAN", "NATHAN",
         "OLIVER", "CALLUM", "DEAN", "LEE", "MASON", "RYAN", "SCOTT", "TOBY", "WAYNE", "HARVEY",
         "JORDAN", "REECE", "BRADLEY", "STUART", "ALFIE"],
        ["ALD", "BARN", "COL", "HAL", "KIRK", "MOR", "ROW", "SAX", "WAR", "COTT", "LIN", "SHAW",
         "WETH", "HAZEL", "PICK", "STOCK"],
        ["BY", "COTE", "FIELD", "FORD", "HAM", "HURST", "LEY", "TON", "WELL", "WORTH", "RIDGE",
         "INGTON"]),
    "irish": (
        ["CIARAN", "EOIN", "DECLAN", "FERGAL", "RORY", "TADHG", "COLM", "DONAL", "PADRAIG",
         "NIALL", "CATHAL", "OISIN", "DARRAGH", "FINBAR", "LORCAN", "CONOR", "AIDAN", "BRENDAN"],
        ["MCGARRITY", "MCKEEVER", "MCTIERNAN", "MCCRORY", "DONEGAN", "HANNIGAN",
         "KILBRIDE", "MULVANEY", "QUINLIVAN", "CULLINANE", "FLANNERY", "KEAVNEY", "LOUGHRAN",
         "MCELHINNEY", "DEVANNEY", "GALVIN", "TIERNEY", "BRESLIN", "COSGROVE",
         "DOHERTY", "FAHERTY", "GILDEA", "HEFFERNAN", "LALOR", "MCGETTIGAN", "NAUGHTON",
         "RAFFERTY", "SCANLON"],
        None),
    "scottish": (
        ["ANGUS", "EWAN", "CALLUM", "FRASER", "HAMISH", "ALASDAIR", "GREGOR", "LACHLAN", "ROSS",
         "DOUGAL", "CRAIG", "KENNETH", "IAIN", "MURDO", "ARCHIE"],
        ["BALFOUR", "KINNAIRD", "DRUMMOND", "STRACHAN", "GLENDINNING", "INVERARITY", "AUCHTERLONIE",
         "CRAIGIE", "DUNBAR", "TORRANCE", "ARDLEY", "LOCHHEAD", "MACINNES", "MCKECHNIE",
         "MACRAE", "MCLAREN", "FORBES", "GILLIES", "LAIRD", "MENZIES",
         "OGILVIE", "RENWICK", "URQUHART"],
        None),
    "welsh": (
        ["RHYS", "GARETH", "DAFYDD", "EMLYN", "IWAN", "OWAIN", "GWYN", "ALUN", "HYWEL", "TOMOS",
         "CERI", "GETHIN", "BRYN", "DEWI", "ELIS"],
        ["PRYTHERCH", "BEVINGTON", "PROSSER", "PENRHYN", "TREHARNE", "GWILYM",
         "MADOC", "CADWALADER", "PUGHE", "LLEWELYN", "VAUGHAN", "PRICHARD", "WATKINS",
         "MEREDITH", "PARRY", "BOWEN", "JEFFREYS", "RHYDDERCH", "GWYNNE", "HOPKIN"],
        None),
    "mexican": (
        ["JOAQUIN", "ESTEBAN", "RODRIGO", "OCTAVIO", "EFRAIN", "ISMAEL", "REFUGIO", "ABEL",
         "FAUSTINO", "GERARDO", "HUMBERTO", "LEOBARDO", "ULISES", "ADRIAN", "SERGIO", "ARMANDO",
         "ROGELIO", "JESUS", "RAMIRO", "EDGAR", "GILBERTO", "TEODORO", "EMILIANO", "SAUL",
         "CRISTIAN", "LORENZO", "MOISES", "ISRAEL", "AURELIO", "BENITO", "NAHUM", "IRINEO"],
        ["ARRE", "BAR", "BEL", "CAB", "CAS", "CERV", "GAL", "IBAR", "LED", "MED", "MON",
         "OLI", "QUIN", "SAL", "SOL", "TOR", "VAL", "VILL", "ZAR", "OCH", "ALC", "ROBL", "ECH",
         "ZAM", "AGU"],
        ["ADO", "EDO", "ERO", "ANO", "ILLO", "ARES", "ERA", "OSA", "ENDA", "IZO", "ALES",
         "ARRO", "ENO", "URIA", "ANTE", "AGA"]),
    "caribbean": (  # Cuba, Puerto Rico, Panama, Venezuela, Colombia, Nicaragua
        ["YUNIEL", "YORDANIS", "ODLANIER", "LAZARO", "OSMANY", "ERISLANDY", "LUIS", "RAFAEL",
         "ALEXIS", "JONATHAN", "DEIVIS", "ANIBAL", "FRANKLIN", "EDWIN", "ORLANDO", "WILFREDO",
         "ELVIS", "NELSON", "JAIRO", "YEISON", "DUVAN", "ROBINSON", "ISMAEL", "ROMULO", "HECTOR",
         "EDINSON", "JHONATAN", "ANDRES", "FELIX", "GUSTAVO", "EZEQUIEL", "CARMELO"],
        ["ARRE", "BAR", "BETAN", "CAB", "CAMP", "CEDE", "ESPIN", "GAR", "LUG", "MAL", "MOL",
         "PAD", "QUES", "RIV", "SAN", "SEG", "VAR", "VIL", "FIG", "AMEZ",
         "BERR"],
        ["ADA", "ANO", "ERO", "OSA", "ILLA", "ENTE", "ADO", "EDA", "ERA",
         "AZA", "ILLO", "ENA"]),
    "argentine": (
        ["FACUNDO", "LAUTARO", "GONZALO", "MATIAS", "NAHUEL", "EZEQUIEL", "FEDERICO", "LEANDRO",
         "MARIANO", "SANTIAGO", "TOMAS", "HERNAN", "GASTON", "CRISTIAN", "AGUSTIN", "RAMON",
         "OMAR", "DARIO", "BRUNO", "NICOLAS"],
        ["BIAN", "CAST", "FERR", "GALL", "LOMB", "MART", "ROSS", "SANT", "VENT", "BRIZ",
         "CARR", "DEMAR", "OLIV", "SOSTR", "ZUB"],
        ["ELLI", "INI", "UCCI", "ANO", "ETTI", "UELA", "ONE", "AGA", "IZA", "ERO", "ANI"]),
    "brazilian": (
        ["THIAGO", "LEANDRO", "EDSON", "WAGNER", "CLEBER", "GILBERTO", "RODRIGO", "DIEGO",
         "FABIO", "JOAO", "MARCELO", "RENATO", "WELLINGTON", "ADRIANO", "ROBSON", "CAIO",
         "VINICIUS", "EVERTON"],
        ["ARA", "MAC", "BAR", "CAR", "FAR", "TEI", "SAMP", "FIG", "MEDE", "NOGU", "QUEI", "VASC",
         "BRAG", "CORR", "GOUV", "MOTT"],
        ["UJO", "EDO", "ALHO", "EIRA", "ELO", "OSO", "INHO", "ANCA", "OES", "ARES", "IROS"]),
    "italian": (
        ["SALVATORE", "VINCENZO", "GENNARO", "MASSIMO", "DAVIDE", "FABRIZIO", "LORENZO", "NICOLA",
         "RAFFAELE", "STEFANO", "CORRADO", "OTTAVIO", "EMILIO", "PIETRO", "ALESSIO", "MATTEO"],
        ["BELL", "CAST", "FER", "GAL", "LOMB", "MAR", "ROSS", "SANT", "TAGL", "VENT", "CAPP",
         "DONN", "FOS", "GRIM", "PAGL", "TRAV"],
        ["ARI", "ELLI", "INI", "ONE", "UCCI", "ANO", "ETTI", "OTTO", "IERI", "ACCI", "ESE"]),
    "french": (
        ["THIBAULT", "GREGOIRE", "BASTIEN", "CLEMENT", "ARNAUD", "LUDOVIC", "FLORIAN", "JULIEN",
         "MATHIEU", "YANNICK", "SEBASTIEN", "LOIC", "DAMIEN", "QUENTIN", "MAXIME", "SAMIR"],
        ["DU", "LA", "BEAU", "DES", "MAR", "ROCH", "VAL", "CHAMP", "BOIS", "MONT", "LEV"],
        ["MONT", "FORT", "CHAMP", "ROCHE", "PIERRE", "VILLE", "BRUN", "LIER", "EAU", "ERAND",
         "ILLON", "OIS"]),
    "spanish": (
        ["ALVARO", "GONZALO", "BORJA", "RUBEN", "JAVIER", "MIKEL", "XABIER", "ANDONI", "IKER",
         "PELAYO", "INIGO", "ADRIAN", "ISMAEL", "SERGI", "JORDI", "ARITZ"],
        ["ARR", "BAL", "CAS", "ECH", "IBARR", "LAR", "MEND", "URIB", "ZUL",
         "ARAN", "ELOR", "GARM", "SAR"],
        ["IETA", "ONDO", "AGA", "EZ", "ABAL", "ENA", "UETA", "AIN", "ILLO"]),
    "german": (
        ["KLAUS", "JURGEN", "DIETER", "MATTHIAS", "TOBIAS", "STEFFEN", "HOLGER", "RALF", "SVEN",
         "KAI", "BENEDIKT", "FALK", "ULRICH", "TORSTEN", "MARKUS", "VOLKER"],
        ["AL", "BRAND", "EISEN", "FEL", "HOF", "KRO", "LIND", "ROSEN", "STEIN", "WALD", "BERG",
         "HART", "DORN", "KESSEL", "MOOS", "TANN"],
        ["MANN", "BERG", "HOFF", "BACH", "FELD", "HAUER", "STADT", "NER", "LING", "MEIER",
         "HEIM", "RATH"]),
    "polish": (
        ["TOMASZ", "KRZYSZTOF", "PAWEL", "MARCIN", "DARIUSZ", "JAROSLAW", "WOJCIECH", "GRZEGORZ",
         "LUKASZ", "PIOTR", "MACIEJ", "ZBIGNIEW", "RAFAL", "ARTUR", "KAMIL", "SLAWOMIR"],
        ["WOJ", "KOW", "ZAWAD", "BRZEZ", "GRAB", "SOB", "LES", "WIL", "MROZ", "CHOM", "KRAS",
         "PIEKAR", "DUDZ", "SZCZEP", "JASTRZ"],
        ["SKI", "CKI", "OWSKI", "EWICZ", "IAK", "ECKI", "INSKI", "CZYK", "ALA"]),
    "ukrainian": (
        ["OLEKSANDR", "BOHDAN", "TARAS", "MYKOLA", "YAROSLAV", "DMYTRO", "VASYL", "ROMAN",
         "ARTEM", "DENYS", "OLEH", "SERHIY", "YURIY", "MAKSYM", "PAVLO", "VIKTOR"],
        ["HORBATYUK", "KOVALCHYN", "MELNYCHUK", "SHEVCHUK", "TKACHENKO", "BONDARCHUK",
         "KRAVETS", "LYSYUK", "HRYTSENKO", "DOROSHENKO", "SAVCHUK", "MOROZYUK", "PETRYSHYN",
         "ZADOROZHNY", "BILOUS", "HNATYUK", "YAREMCHUK", "KOSTYUK", "DANYLYUK", "OSADCHY",
         "PRYSTUPA", "SEMENYUK", "TYMOSHCHUK", "VOVK", "ZAVHORODNY", "ONYSHCHENKO",
         "BORYSENKO", "FEDORCHAK"],
        None),
    "russian": (
        ["DMITRI", "ARKADY", "VIKTOR", "MIKHAIL", "SERGEI", "ANATOLY", "GRIGORY", "KONSTANTIN",
         "NIKOLAI", "PYOTR", "ALEXEI", "BORIS", "RUSLAN", "TIMUR", "STANISLAV", "VADIM"],
        ["BELOUSOV", "ZAKHARIN", "KOLESNIKOV", "SOKOLOVSKY", "TARASEVICH", "VOLKONOGOV",
         "ZHURAVLYOV", "GROMYKIN", "KUZMICHEV", "LEBEDINSKY", "MAKARYCHEV", "PROKHORENKOV",
         "YERSHOV", "ABRAMTSEV", "DEMENTYEV", "FILATOV", "GUSKOV", "LAPSHIN",
         "NAUMOV", "RYABOV", "SHUVALOV", "TROFIMOV", "VERSHININ"],
        None),
    "kazakh": (
        ["YERLAN", "NURLAN", "DAULET", "ASKAR", "SERIK", "ZHANAT", "BAKHYT", "YERZHAN", "KAIRAT",
         "ARMAN", "TALGAT", "MADI", "SANZHAR", "BERIK"],
        ["ABD", "BEK", "ZHAN", "SAR", "TOK", "ORAZ", "NURM", "ZHAKS", "KUAN", "ISM", "AKHM",
         "SULT"],
        ["ULOV", "BAYEV", "ENOV", "ALIYEV", "ANOV", "YBEKOV", "ISHEV"]),
    "ghanaian": (
        ["KWAME", "KOFI", "KWABENA", "YAW", "KWESI", "EBO", "NII", "FIIFI", "KOJO", "KWAKU",
         "KOBINA", "PAAPA", "EMMANUEL", "ISAAC", "DERRICK", "PRINCE"],
        ["OPPONG", "BOAKYE", "AMANKWAH", "ADJEI", "OWUSU", "TETTEY", "DANQUAH",
         "AFRIYIE", "QUAYE", "NKANSAH", "OFOSU", "AGYEMAN", "KYEREMATENG",
         "ACHEAMPONG", "FRIMPONG", "GYAMFI", "LARTEY", "NYARKO", "SARPONG",
         "YEBOAH", "ADUSEI", "AMOAKO", "ANSAH", "ASARE",
         "BONSU", "DONKOR", "KWARTENG", "OBENG", "SACKEY", "TAWIAH", "ADOMAKO", "KONADU", "NTIM",
         "OKYERE", "AMPOFO", "BEDIAKO"],
        None),
    "nigerian": (
        ["CHIDI", "EMEKA", "TUNDE", "BABAJIDE", "IFEANYI", "SEGUN", "OBINNA", "FEMI", "KAYODE",
         "CHUKWUDI", "DAYO", "NNAMDI", "OLUMIDE", "ADEBOLA", "IKENNA", "GBENGA"],
        ["ADEYEMI", "OLADIPO", "OKONJO", "EZEAKU", "OBIAKOR", "AKINTOLA", "OGUNDELE", "NWANKWO",
         "BALOGUNDE", "IWUOHA", "ONYEKACHI", "FASANYA", "ADEKUNLE", "OKAFOR", "UCHENDU",
         "ADESANYA", "OYELARAN", "NNADOZIE", "EKWUEME", "AJAYI", "OJO", "OLORUNTOBA", "IGWE",
         "ANYANWU", "OSAGIE", "EDOZIE"],
        None),
    "japanese": (
        ["KENTARO", "RYOTA", "DAIKI", "SHOTA", "YUSUKE", "HIROKI", "TAKUMI", "KAZUKI",
         "SHUNSUKE", "KOHEI", "TATSUYA", "RYUJI", "YUTO", "SOTA", "HAYATO", "KOTARO", "RYOSUKE",
         "TOMOKI", "JUNPEI", "MASATO"],
        ["TAKA", "NAKA", "YAMA", "MATSU", "KITA", "HAYA", "FUJI", "SHIMA", "OKA", "KAWA", "MORI",
         "ISHI", "KURO", "SAKA", "NISHI", "HIRA", "KUMA", "TSURU"],
        ["MURA", "SAKI", "HASHI", "MOTO", "ZAWA", "NO", "DA", "GUCHI", "OKA", "SE", "TANI",
         "YAMA", "KAWA", "HARA", "NAGA"]),
    "korean": (
        ["JUNHO", "SEUNGWOO", "DONGHYUN", "JAEWON", "HYUNWOO", "SANGMIN", "MINJAE", "TAEHO",
         "YOUNGSU", "KYUNGHO", "JIHOON", "SUNGMIN", "CHANWOO", "DOYUN"],
        ["KIM", "PARK", "CHOI", "JUNG", "KANG", "CHO", "YOON", "JANG", "LIM", "HAN", "OH", "SEO",
         "SHIN", "KWON", "HWANG", "SONG", "BAEK", "NAM", "HONG", "YOO", "MOON", "AHN", "HEO",
         "BYUN", "RYU"],
        [""]),
    "thai": (
        ["ANUWAT", "PRASERT", "SURIYA", "KITTI", "WICHAI", "TANAWAT", "SOMPONG", "NATTAPON",
         "CHATCHAI", "THEERAPONG", "APICHAT", "SAKCHAI", "PONGSAK", "WIRACHAI", "KRAISORN",
         "YODSAK", "DECHA", "NARONG"],
        ["SRI", "CHAI", "PHON", "SAK", "WONG", "THAM", "KIT", "SUK", "BUN", "RAT", "PHET",
         "SING"],
        ["SAWAT", "PRASERT", "WATTANA", "CHAROEN", "SUWAN", "MONGKOL", "SOMBAT", "THONG",
         "PHAN", "KHAM", "RUNG", "DEE"]),
    "filipino": (
        ["JERWIN", "ARNEL", "ROMMEL", "JUNREY", "JONAS", "MARLON", "REYMART", "JERRY", "ROLLY",
         "DONDON", "JOVANIE", "ARJAY", "MELVIN", "RODEL", "JAYSON", "ERVIN", "ALVIN", "DANILO",
         "REGGIE", "ELMER"],
        ["BAUT", "MAN", "CAB", "LAC", "DIM", "SAL", "VILL", "TAB", "PAN", "MAG", "BUEN",
         "ESP", "ROS", "QUIR", "GAB"],
        ["ANTE", "ISTA", "ALO", "ANAN", "AYO", "ASO", "ONES", "ARES", "ABAN", "UELA", "ADA",
         "ELO", "INO", "ITO", "ORA"]),
    "samoan": (
        ["SIONE", "TAVITA", "IOANE", "FILIPO", "MALAKAI", "PENI", "SEMISI", "LOTU", "TOA",
         "PAULO", "FETU", "SAMISONI", "VILIAMI"],
        ["FAALOGO", "LEAUPEPE", "SAPOLU", "MAUGA", "TAUFAHEMA", "PELENISE",
         "FUATAGA", "SEUMALO", "LAULOTO", "AUMUA", "TAVAKE", "FIFITA", "HAVILI", "LOLOHEA",
         "MAAKE", "VAIPULU"],
        None),
}

# Last names no pool may make: those of famous boxers and of other people everybody knows, and the
# commonest surnames of the places, borne by too many real fighters.
AVOID = {
    "MARLEY", "HARLOW", "WHITMAN", "CHOMSKI", "MORIMOTO", "OLIVETTI", "DUCHAMP", "LAPIERRE",
    "TILLMAN",
    "MORIARTY", "GRIFFITHS", "ESSIEN", "APPIAH", "ANNAN", "BUCHANAN", "USTINOV", "KALININ",
    "HOLYFIELD", "CALDWELL", "WALLACE", "MAGSAYSAY", "ESPINOZA", "MARQUEZ", "MORALES",
    "BARRERA", "CASTILLO", "VALDEZ", "VALERO", "CANTO", "ZARATE", "OLIVARES", "SANDOVAL",
    "ARGUELLO", "CABALLERO", "GOLOVKIN", "KLITSCHKO", "USYK", "LOMACHENKO", "INOUE", "YAMANAKA",
    "HASEGAWA", "MORIOKA", "TAKAHASHI", "MATSUMOTO", "YAMAMOTO", "NAKAMURA", "KIMURA",
    "ARAUJO", "FIGUEIREDO", "CARVALHO", "TEIXEIRA", "MACEDO", "SAMPAIO", "NOGUEIRA", "GRIFFITH",
    "POWELL", "LLEWELLYN", "LLOYD", "MORGAN", "BEVAN", "PROBERT", "HOWELL", "MADDOCK",
    "MARTINI", "ROSSI", "ROSSINI", "GALLI", "FERRARI", "FERRERO", "LOMBARDI", "SANTINI",
    "BELLINI", "CASTELLI", "TAGLIAFERRO", "VENTURI", "MARIANO", "BIANCHI", "ACOSTA", "CARRERA",
    "MARTINEZ", "KOWALSKI", "WOJCIK", "NOWAK", "NOWICKI", "SOBCZAK", "GRABOWSKI", "LESNIAK",
    "SHEVCHENKO", "KOVALENKO", "MELNYK", "TKACHUK", "BONDARENKO", "KRAVCHUK", "LYSENKO",
    "PETRENKO", "MOROZOV", "SOKOLOV", "VOLKOV", "BELOV", "KUZNETSOV", "LEBEDEV", "MAKAROV",
    "ASANTE", "OPOKU", "BOATENG", "MENSAH", "AMPONSAH", "ADDO", "NKRUMAH", "ANKRAH", "ADEBAYO",
    "OLUWALE", "OKONKWO", "OBINNA", "EZENWA", "AKINOLA", "BEAUMONT", "DUMONT", "LAFORT",
    "DUPIERRE", "DESCHAMPS", "CHAMPION", "BRANDMANN", "EISENBERG", "ROSENBERG", "STEINBERG",
    "LINDBERG", "HOFFMANN", "WALDMANN", "HARTMANN", "ECHEVARRIA", "MENDIETA", "ARRIETA",
    "KINROSS", "DUNMORE", "GLENROY", "MCGANN", "MCGANNON", "MCDERMOTT", "DONNELLAN",
    "GALLAGHER", "QUINLAN", "HANRAHAN", "FLANAGAN", "DUFFY", "KEAVENEY", "MULVEY", "KENWORTH",
    "WHITFIELD", "STANFORD", "ASHFORD", "MARLOW", "FAIRFIELD", "WINSTON", "BELMORE",
    "OAKLEY", "RUTHERFORD", "WINFIELD", "STANLEY", "ASHLEY", "HOLMAN", "SHELBY", "LANGLEY",
    "HARTON", "KIRKBY", "BARNSLEY", "NEWTON", "NEWMAN", "WARBURTON", "COLBY", "ROWLAND",
    "HAWKSWORTH", "TEMPLETON", "PARKINGS", "BLACKSTOCK", "LINLEY", "SRISAKET", "SAKCHAI",
    "CHAIPHET", "PARK", "KIM", "PHONSAWAT", "TUILAGI", "FATU", "SAMANI", "PACQUIAO", "DONAIRE",
    "BAUTISTA", "MANALO", "SALANTE", "VILLANUEVA", "SOSA", "AGUILERA", "MONDRAGON", "ECHEVERRIA",
    "TORRES", "ZAMORA", "SALAZAR", "MEDINA", "GALLEGO", "MONTERO", "CASARES", "CERVERA",
    "SOLANO", "LEDESMA", "QUINTERO", "ESCOBEDO", "ESCOBAR", "VILLA", "VILLAR", "ROBLES",
    "ALCARAZ", "TORRENTE", "ARREOLA", "VALENZUELA", "RIVERA", "ZAPATA", "PADILLA", "CESPEDES",
    "FIGUERO", "VARELA", "BETANCOURT", "CAMPOS", "SEGURA", "LUGO", "MOLINA", "OCAMPO",
    "SANTANA", "BERRIO", "URQUIJO", "VILLAR", "GARCIA", "GARRIDO", "GARZA", "ARANA", "ELORZA",
    "ZULUAGA", "LARRAZABAL", "MENDEZ", "GOICOECHEA", "URIBE", "IBARRA", "BALIZ", "CASAS",
    "FORTE", "BRUNO", "PIERRE", "LEVILLE", "HORBENKO", "TARASOV", "ZHUROV", "GROMOV",
    "TOKAYEV", "NURMAGOMEDOV", "SARBAYEV", "DANSO", "OFORI", "AFRIFA", "QUARTEY", "TETTEH",
    "NKRUMAH", "OLUBAYO", "ADEWALE", "OGUNLADE", "BALOGUN", "IWUCHUKWU", "FASHOLA",
}


def last_names(pool, draw):
    """Last names of a pool in a drawn order: its list, or a start and an end joined."""
    _, starts, ends = POOLS[pool]
    if ends is None:
        yield from draw.shuffle(starts)
        return
    while True:
        start, end = draw.pick(starts), draw.pick(ends)
        # Two vowels or two equal letters where the pieces meet read as a made-up name.
        if end and (start[-1] == end[0] or (start[-1] in "AEIOU" and end[0] in "AEIOU")):
            continue
        if start.rstrip("AEIOU") == end.rstrip("AEIOU"):
            continue
        yield start + end


# Where a division's boxers come from, by qualifier (at most 10 characters) and how often; each
# qualifier names the pool its names are drawn from.
PLACES = {
    "USA": "american", "BROOKLYN": "american", "PHILLY": "american", "DETROIT": "american",
    "CHICAGO": "american", "LAS VEGAS": "american", "CANADA": "english", "ENGLAND": "english",
    "LONDON": "english", "AUSTRALIA": "english", "IRELAND": "irish", "BELFAST": "irish",
    "DUBLIN": "irish", "SCOTLAND": "scottish", "GLASGOW": "scottish", "WALES": "welsh",
    "CARDIFF": "welsh", "MEXICO": "mexican", "TIJUANA": "mexican", "SONORA": "mexican",
    "CUBA": "caribbean", "SAN JUAN": "caribbean", "PANAMA": "caribbean",
    "VENEZUELA": "caribbean", "COLOMBIA": "caribbean", "NICARAGUA": "caribbean",
    "ARGENTINA": "argentine", "BRAZIL": "brazilian", "ITALY": "italian", "NAPLES": "italian",
    "FRANCE": "french", "MARSEILLE": "french", "SPAIN": "spanish", "BILBAO": "spanish",
    "GERMANY": "german", "HAMBURG": "german", "POLAND": "polish", "UKRAINE": "ukrainian",
    "KYIV": "ukrainian", "RUSSIA": "russian", "KAZAKHSTAN": "kazakh", "GHANA": "ghanaian",
    "ACCRA": "ghanaian", "NIGERIA": "nigerian", "LAGOS": "nigerian", "JAPAN": "japanese",
    "OSAKA": "japanese", "TOKYO": "japanese", "KOREA": "korean", "SEOUL": "korean",
    "THAILAND": "thai", "BANGKOK": "thai", "MANILA": "filipino", "CEBU": "filipino",
    "SAMOA": "samoan", "TONGA": "samoan",
}

# ---------------------------------------------------------------------------------------------
# The divisions. Each moves every rating of its boxers (`shift`: added to power, chin, defence,
# hand speed, work rate, stoppage resistance, cut resistance, durability and scoring), holds its
# own mix of styles (`mix`, which with the champion gives the size of the division) and its own
# champion. The power and stoppage shifts given at the end of each entry were found with
# `ringwald-cli calibrate`: they set the division's share of bouts inside the distance and of
# knockouts (docs/roster.md has the figures).

def division(file, name, prefix, character, weight, champion, mix, places, **shift):
    """A division `weight` steps below heavyweight (0 heavyweight, 12 flyweight). Its shifts
    follow the weight unless given: power falls, hands quicken, work rate rises and the men get
    harder to stop from heavyweight down. A shift may be fractional: a shift of 1.5 moves half
    the division's boxers by 1 and half by 2. `names` picks another draw of the division's
    names (and so another order of its boxers on the card and in a season)."""
    names = shift.pop("names", 0)
    shift.setdefault("power", 2.6 - 0.36 * weight)
    shift.setdefault("chin", -0.05 * weight)
    shift.setdefault("defence", 0.0)
    shift.setdefault("hand_speed", -1.5 + 0.25 * weight)
    shift.setdefault("work", -1.0 + 0.20 * weight)
    shift.setdefault("stoppage", -1.0 + 0.30 * weight)
    shift.setdefault("cut", -2.4 + 0.20 * weight)
    shift.setdefault("scoring", 0.08 * weight)
    shift.setdefault("durability", -0.12 * weight)
    return {"file": file, "name": name, "prefix": prefix, "character": character,
            "champion": champion, "mix": mix, "places": places, "shift": shift, "names": names}


def mix(contender, prospect, puncher, boxer, brawler, glass, iron, bleeder, dirty, slow, fader,
        counter, volume, body, veteran, journeyman):
    return {"contender": contender, "prospect": prospect, "big puncher": puncher,
            "pure boxer": boxer, "brawler": brawler, "glass jaw": glass, "iron chin": iron,
            "bleeder": bleeder, "dirty": dirty, "slow starter": slow, "fader": fader,
            "counter puncher": counter, "volume puncher": volume, "body puncher": body,
            "veteran": veteran, "journeyman": journeyman}


def champion(base, **ratings):
    return {"base": base, "set": ratings}


DIVISIONS = [
    division("heavy", "Heavyweight", "HV",
             "one punch changes everything: the most knockouts, slow hands, short bursts of "
             "work, a knockout artist for champion", 0,
             champion("big puncher", power=10, chin=8, defence=6, hand_speed=5,
                      ring_generalship=8, stoppage_resistance=8),
             mix(4, 3, 6, 1, 4, 4, 3, 3, 2, 2, 3, 1, 0, 1, 2, 2),
             {"USA": 5, "BROOKLYN": 2, "PHILLY": 2, "DETROIT": 2, "LAS VEGAS": 1, "ENGLAND": 3,
              "LONDON": 2, "NIGERIA": 3, "LAGOS": 2, "UKRAINE": 3, "SAMOA": 2, "TONGA": 2,
              "GERMANY": 2, "CUBA": 2, "POLAND": 2, "CANADA": 2, "IRELAND": 1, "RUSSIA": 2,
              "AUSTRALIA": 1},
             power=1.77, stoppage=-0.88, work=-0.6, durability=-1.5),
    division("cruiser", "Cruiserweight", "CW",
             "heavyweight power on lighter legs: brawlers and dirty pressure men, a champion "
             "with an iron chin who walks through punches", 1,
             champion("brawler", power=9, chin=10, defence=5, hand_speed=5, durability=9,
                      ring_generalship=7, stoppage_resistance=9),
             mix(4, 4, 5, 1, 5, 3, 3, 2, 3, 2, 2, 1, 0, 1, 2, 1),
             {"POLAND": 4, "UKRAINE": 4, "RUSSIA": 3, "LAGOS": 2, "NIGERIA": 2, "GHANA": 2,
              "ENGLAND": 3, "USA": 4, "CUBA": 3, "GERMANY": 3, "ARGENTINA": 2, "KYIV": 1,
              "BROOKLYN": 1},
             power=1.8, stoppage=-0.79),
    division("lheavy", "Light Heavy", "LH",
             "punchers who can box: counter-punching technicians among the sluggers, a "
             "champion who waits and counters", 2,
             champion("counter puncher", power=8, chin=7, defence=9, hand_speed=6,
                      ring_generalship=9, stoppage_resistance=8),
             mix(4, 4, 4, 2, 3, 3, 3, 2, 2, 2, 2, 2, 1, 2, 1, 0),
             {"USA": 4, "PHILLY": 3, "RUSSIA": 3, "GERMANY": 3, "WALES": 2, "ENGLAND": 3,
              "ARGENTINA": 2, "CUBA": 2, "CANADA": 2, "GHANA": 2, "POLAND": 2, "HAMBURG": 1},
             power=2.15, stoppage=-0.71, cut=-2.6),
    division("middle", "Middleweight", "MW",
             "the complete fighters: every style in balance, body punchers, iron chins and "
             "more bleeders than the weights around them, a boxer-puncher champion", 3,
             champion("champion", power=8, chin=8, defence=8, hand_speed=8),
             mix(5, 3, 3, 3, 3, 2, 4, 3, 2, 2, 2, 2, 1, 2, 1, 1),
             {"USA": 3, "DETROIT": 2, "KAZAKHSTAN": 3, "MEXICO": 3, "IRELAND": 2, "ENGLAND": 3,
              "ARGENTINA": 2, "ITALY": 2, "FRANCE": 2, "BRAZIL": 2, "GHANA": 2, "BELFAST": 1,
              "NAPLES": 1},
             power=2.4, stoppage=0.49, cut=-3.0),
    division("jrmiddle", "Jr. Middleweight", "JM",
             "slick boxers and rough customers: the most pure boxers and dirty fighters of the "
             "heavier half, a slick champion with a punch", 4,
             champion("pure boxer", power=7, chin=7, defence=9, hand_speed=9,
                      ring_generalship=9, stoppage_resistance=8),
             mix(3, 3, 3, 3, 2, 2, 2, 2, 4, 2, 2, 3, 1, 1, 1, 1),
             {"USA": 3, "CHICAGO": 2, "MEXICO": 3, "CUBA": 2, "ITALY": 2, "SPAIN": 2,
              "ARGENTINA": 2, "WALES": 2, "IRELAND": 2, "PANAMA": 2, "FRANCE": 1, "SONORA": 1,
              "MARSEILLE": 1},
             power=0.87, stoppage=-0.63),
    division("welter", "Welterweight", "WW",
             "speed meets power: fast hands, many prospects and contenders, faces that cut, a "
             "champion with the quickest hands in boxing", 5,
             champion("volume puncher", power=6, chin=7, defence=7, hand_speed=10,
                      ring_generalship=8, stoppage_resistance=8, scoring=4),
             mix(4, 5, 2, 4, 2, 1, 2, 3, 2, 2, 2, 2, 3, 1, 1, 1),
             {"USA": 3, "BROOKLYN": 2, "MEXICO": 3, "SAN JUAN": 2, "ENGLAND": 2, "IRELAND": 2,
              "ARGENTINA": 2, "PHILLY": 2, "GHANA": 2, "AUSTRALIA": 2, "KAZAKHSTAN": 2,
              "LONDON": 1},
             power=0.98, stoppage=1.06),
    division("jrwelter", "Jr. Welterweight", "JW",
             "body punchers and brawlers who wear men down, few of them stopped early; a body "
             "puncher for champion", 6,
             champion("body puncher", power=7, chin=8, defence=7, hand_speed=7, durability=9,
                      ring_generalship=8, stoppage_resistance=8),
             mix(3, 3, 2, 3, 2, 1, 3, 2, 2, 1, 2, 2, 2, 3, 1, 1),
             {"USA": 3, "MEXICO": 3, "ARGENTINA": 3, "SCOTLAND": 2, "GLASGOW": 2, "COLOMBIA": 2,
              "UKRAINE": 2, "FRANCE": 2, "SAN JUAN": 2, "ENGLAND": 2, "DETROIT": 1},
             power=0.33, stoppage=0.0),
    division("light", "Lightweight", "LW",
             "the technicians: the most pure boxers of all, long clean bouts, a master boxer "
             "for champion", 7,
             champion("pure boxer", power=5, chin=7, defence=10, hand_speed=9,
                      ring_generalship=10, stoppage_resistance=8, scoring=4),
             mix(3, 3, 2, 5, 2, 2, 2, 2, 1, 2, 1, 3, 2, 1, 1, 1),
             {"MEXICO": 3, "USA": 3, "PANAMA": 2, "VENEZUELA": 2, "GHANA": 2, "ACCRA": 1,
              "ENGLAND": 2, "UKRAINE": 2, "NICARAGUA": 2, "PHILLY": 2, "JAPAN": 2,
              "BRAZIL": 1},
             power=0.43, stoppage=0.52),
    division("jrlight", "Jr. Lightweight", "JL",
             "counter punchers and cutters: the most counter punchers, sharp hands that open "
             "faces, a counter-punching champion", 8,
             champion("counter puncher", power=6, chin=7, defence=10, hand_speed=8,
                      ring_generalship=9, stoppage_resistance=8),
             mix(3, 3, 1, 3, 2, 2, 1, 3, 2, 1, 2, 4, 2, 1, 0, 1),
             {"MEXICO": 4, "SAN JUAN": 2, "JAPAN": 2, "MANILA": 2, "USA": 2, "VENEZUELA": 2,
              "COLOMBIA": 2, "GHANA": 2, "SPAIN": 2, "CUBA": 2, "BILBAO": 1},
             power=-0.53, stoppage=0.79),
    division("feather", "Featherweight", "FW",
             "pressure and volume: brawlers and busy hands, many prospects, a champion who "
             "throws from bell to bell", 9,
             champion("volume puncher", power=5, chin=8, defence=7, hand_speed=10,
                      ring_generalship=8, stoppage_resistance=9),
             mix(3, 4, 1, 2, 4, 1, 2, 2, 1, 1, 2, 1, 4, 1, 1, 1),
             {"MEXICO": 3, "TIJUANA": 2, "MANILA": 2, "JAPAN": 2, "BELFAST": 2, "WALES": 2,
              "USA": 2, "SAN JUAN": 2, "COLOMBIA": 2, "GHANA": 2, "CARDIFF": 1, "CEBU": 1},
             power=-0.92, stoppage=0.97),
    division("jrfeath", "Jr. Featherweight", "JF",
             "boxers who bleed: thin skins and quick feet, long points bouts, a ring general "
             "for champion", 10,
             champion("pure boxer", power=5, chin=7, defence=9, hand_speed=9,
                      ring_generalship=10, stoppage_resistance=8),
             mix(3, 3, 1, 4, 2, 2, 1, 4, 1, 2, 1, 2, 3, 0, 1, 1),
             {"MEXICO": 3, "MANILA": 2, "JAPAN": 2, "OSAKA": 2, "THAILAND": 2, "BELFAST": 2,
              "ENGLAND": 2, "CUBA": 2, "VENEZUELA": 2, "KOREA": 2, "SONORA": 1},
             power=-1.0, stoppage=1.71),
    division("bantam", "Bantamweight", "BW",
             "small men who can punch: more big punchers than the weights around them, many "
             "prospects, a hard-hitting champion", 11,
             champion("big puncher", power=9, chin=7, defence=7, hand_speed=8,
                      ring_generalship=8, stoppage_resistance=8),
             mix(2, 5, 3, 2, 2, 2, 1, 2, 1, 1, 2, 2, 3, 1, 1, 1),
             {"MEXICO": 3, "JAPAN": 3, "OSAKA": 1, "THAILAND": 2, "MANILA": 2, "PANAMA": 2,
              "KOREA": 2, "VENEZUELA": 2, "COLOMBIA": 2, "GHANA": 1, "TOKYO": 1, "BANGKOK": 1},
             power=-1.84, stoppage=2.38),
    division("fly", "Flyweight", "FL",
             "the busiest hands and the fewest stoppages: volume punchers everywhere, bouts "
             "won on points, a tireless champion", 12,
             champion("volume puncher", power=4, chin=8, defence=8, hand_speed=10,
                      ring_generalship=9, stoppage_resistance=9, scoring=4),
             mix(3, 3, 1, 4, 2, 1, 2, 2, 1, 1, 1, 2, 5, 1, 1, 1),
             {"THAILAND": 3, "BANGKOK": 2, "JAPAN": 3, "MANILA": 2, "CEBU": 1, "MEXICO": 3,
              "KOREA": 2, "NICARAGUA": 2, "ARGENTINA": 2, "VENEZUELA": 2, "COLOMBIA": 1},
             power=-1.51, stoppage=2.5, work=0.8, chin=-1.5),
]


def clamp(v, lo=0, hi=10):
    return max(lo, min(hi, v))


def whole_shifts(shift, index):
    """The division's shifts as whole steps for its boxer number `index`: the fraction of a
    shift is given to that share of the boxers, spread evenly over the card."""
    out = {}
    for n, (key, value) in enumerate(sorted(shift.items())):
        base = int(value // 1)
        fraction = value - base
        dither = ((index + 1) * 0.6180339887 + n * 0.3819660113) % 1.0
        out[key] = base + (1 if dither < fraction else 0)
    return out


def make_boxer(style, division, index, standing, draw):
    pw, ch, df, hs, cr, du, rg, di, sr, sc, shape, pace, bad = STYLES[style]
    s = whole_shifts(division["shift"], index)
    r = {
        "power": pw + s["power"],
        "chin": ch + s["chin"],
        "defence": df + s["defence"],
        "hand_speed": hs + s["hand_speed"],
        "cut_resistance": cr + s["cut"] if cr > 0 else 0,
        "durability": du + s["durability"] if du > 0 else 0,
        "ring_generalship": rg,
        "dirtiness": di,
        "stoppage_resistance": sr + s["stoppage"],
        "scoring": sc + s["scoring"],
    }
    # A man of the top of the card is a little better at everything, one of the bottom worse.
    for key in ("defence", "hand_speed", "ring_generalship"):
        r[key] += standing // 2
    # Two men of one style differ by a point here and there.
    for key in draw.shuffle(["power", "chin", "defence", "hand_speed", "durability",
                             "ring_generalship", "stoppage_resistance"])[:3]:
        r[key] += draw.pick([-1, 0, 1])
    r = {k: clamp(v, 0, 4 if k == "scoring" else 10) for k, v in r.items()}
    if cr == 0:
        r["cut_resistance"] = 0
    if du == 0:
        r["durability"] = 0
    rates = [clamp(v + s["work"]) for v in work_rates(shape, pace)]
    return r, rates, bad


def injury_orders(durabilities, draw):
    """Each boxer's injuries in turn. A bout seldom sees more than two or three injuries of one
    man, so the first places matter most: one man in three starts with two swelling eyes (the
    commonest injury in boxing, and the one that can close an eye), the others with one of the
    other injuries. Those are dealt round the division, the men who are hurt most easily (the
    least durable) first, so that every injury leads the order of somebody who suffers it."""
    others = [name for name in INJURIES if name != "swelling eye"]
    deck = []

    def deal():
        nonlocal deck
        if not deck:
            deck = draw.shuffle(others)
        return deck.pop()

    count = len(durabilities)
    leads = {}
    for index in sorted(range(count), key=lambda i: (durabilities[i], i)):
        if index % 3 != 0:
            leads[index] = deal()
    deck = []
    orders = []
    for index in range(count):
        if index % 3 == 0:
            order = ["swelling eye", "swelling eye", deal(), deal(), "swelling eye", deal()]
        else:
            order = [leads[index], "swelling eye", deal(), "swelling eye", "swelling eye", deal()]
        orders.append(order[:3 + draw.below(4)])
    return orders


def build_division(division, number, used_last, used_stems):
    # Separate streams for ratings, injuries, places and names, so that a change to one of them
    # leaves the others as they were.
    rating_draw, injury_draw, place_draw, name_draw = (
        Draw(0x52494E47 + 16 * number + k) for k in range(4))
    name_draw = Draw(0x52494E47 + 16 * number + 3 + 0x10000 * division["names"])
    styles = ["champion"]
    for style, count in division["mix"].items():
        styles += [style] * count
    places = list(division["places"].items())
    boxers = []
    used_full = set()
    for index, style in enumerate(styles):
        if index == 0:
            base = division["champion"]["base"]
            r, rates, bad = make_boxer(base, division, index, 2, rating_draw)
            r.update(division["champion"]["set"])
        else:
            r, rates, bad = make_boxer(style, division, index,
                                                 STYLE_STANDING.get(style, 0), rating_draw)
        qualifier = place_draw.weighted(places)
        pool = PLACES[qualifier]
        firsts = POOLS[pool][0]
        names = last_names(pool, name_draw)
        for _ in range(1000):
            last = next(names, None)
            if last is None:
                raise SystemExit("the %s names are used up: add some" % pool)
            if len(last) > 15 or last in AVOID or last in used_last and pool != "korean":
                continue
            first = name_draw.pick(firsts)
            if (last, first) in used_full:
                continue
            break
        else:
            raise SystemExit("no free name for " + qualifier)
        used_last.add(last)
        used_full.add((last, first))
        stem = None
        for cut in range(6, 0, -1):
            for tail in [""] + [str(d) for d in range(10)]:
                candidate = (division["prefix"] + last[:cut] + tail)[:8]
                if candidate not in used_stems:
                    stem = candidate
                    break
            if stem:
                break
        used_stems.add(stem)
        boxers.append({"style": style, "last": last, "first": first, "qualifier": qualifier,
                       "stem": stem, "ratings": r, "work_rate": rates, "bad_nights": bad,
                       "injuries": None})
    orders = injury_orders([b["ratings"]["durability"] for b in boxers], injury_draw)
    for boxer, order in zip(boxers, orders):
        boxer["injuries"] = order
    return boxers


COMMENTS = {
    "power": "punching power 0-10: knockdowns, knockouts, power punches, body damage",
    "chin": "chin 0-10: 0 glass jaw, 10 iron chin",
    "defence": "defence 0-10: how cleanly he can be hit at all",
    "hand_speed": "hand speed 0-10: combinations, sharp cut-opening punches, how busy he can be",
    "cut_resistance": "cut resistance 0-10: 0 cuts at a touch, 10 hardly ever cut",
    "durability": "durability 0-10: how his body stands up to injuries",
    "ring_generalship": "ring generalship 0-10: leads the rounds, imposes his style on the "
                        "scoring",
    "dirtiness": "dirtiness 0-10: 0 clean; 4+ butts; 7+ elbows too",
    "stoppage_resistance": "stoppage resistance 0-10: how much before referee or physician "
                           "stop it",
    "scoring": "scoring style 0-9: 0 plain work the judges miss, 9 eye-catching work",
}


def quoted(text):
    return '"' + text + '"'


def format_division(division, boxers):
    out = []
    out.append("# %s: the boxers of %s/%s.DAT and their career figures in %s.RAT."
               % (division["name"], division["file"].upper(), division["file"].upper(),
                  division["file"].upper()))
    out.append("# Made by roster/tools/make_roster.py, which is how the roster is changed: a hand"
               " edit here is")
    out.append("# lost when it runs again. `ringwald-cli roster build` turns the ratings into the"
               " profile tokens")
    out.append("# the bout engine reads (docs/roster.md explains the model). Every boxer starts"
               " his career at 0-0-0.")
    out += textwrap.wrap("The division: " + division["character"] + ".", 98,
                         initial_indent="# ", subsequent_indent="# ")
    out.append("division = %s  # the weight class these boxers fight in" % quoted(division["name"]))
    for b in boxers:
        out.append("")
        out.append("[[boxer]]  # " + STYLE_NOTES[b["style"]])
        out.append("last = %s  # last name: letters only, at most 15" % quoted(b["last"]))
        out.append("first = %s  # first name, at most 15" % quoted(b["first"]))
        out.append("qualifier = %s  # shown in parentheses: country or home town, at most 10"
                   % quoted(b["qualifier"]))
        out.append("stem = %s  # fight-history file STEM.REC: 1-8 capitals/digits, unique in the"
                   " roster" % quoted(b["stem"]))
        for key in RATING_KEYS:
            out.append("%s = %d  # %s" % (key, b["ratings"][key], COMMENTS[key]))
        if b["bad_nights"]:
            out.append("bad_nights = %d  # one bout in six he is this much easier to stop"
                       % b["bad_nights"])
        out.append("work_rate = [%s]  # work rate 0-10 in rounds 1-15 (a shorter list repeats its"
                   " last value)" % ", ".join(str(v) for v in b["work_rate"]))
        out.append("injuries = [%s]  # the injuries he suffers, in turn (at most 6)"
                   % ", ".join(quoted(i) for i in b["injuries"]))
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=here, help="where to write the sources (default: roster/)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    used_last, used_stems = set(), set()
    for number, division in enumerate(DIVISIONS):
        boxers = build_division(division, number, used_last, used_stems)
        path = os.path.join(args.out, division["file"] + ".toml")
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(format_division(division, boxers))
        print("%s: %d boxers" % (division["file"] + ".toml", len(boxers)))


if __name__ == "__main__":
    sys.exit(main())
