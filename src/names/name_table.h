// The built-in name lists, stored one after another in one table.
//
// The order of the entries is data: a roll of k picks the k-th entry of a
// list, counted from 1. Every entry is printed byte for byte as it stands here,
// alternatives, parentheses and all.

#ifndef NAMEDICE_NAMES_NAME_TABLE_H_
#define NAMEDICE_NAMES_NAME_TABLE_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace namedice {

// Keeps the entries of three lists end to end in one constant table, and derives from it a view of
// each list and the lengths of its longest and shortest entries. The three sizes set the table's
// length and also where each view starts, so sizes and entries have to change together. An entry's
// position in the table is its identity elsewhere too: the plain and German slots are indexed by
// the same number, so moving an entry means moving its counterparts. All of it is computed at
// compile time and only read afterwards, so nothing needs setting up before use.
inline constexpr std::size_t MALE_GIVEN_NAMES_SIZE = 100;
// Has to equal the male size: line_writer.h asserts it, because SlotWriter::given() takes one roll
// type for both lists and changes only the start it adds the roll to. Lengthening one list
// therefore means lengthening the other by as many entries.
inline constexpr std::size_t FEMALE_GIVEN_NAMES_SIZE = 100;
// Brings the table to 100 + 100 + 272 = 472 entries. One entry too many in the table fails to
// compile, but one too few compiles and leaves an empty view at the end, which a surname roll
// could pick. Entries need not be distinct: Heinemann stands twice in a row, so it comes up on 2
// rolls of 272. name_model.h writes 100 and 272 out as numbers, so it has to follow a change here.
inline constexpr std::size_t SURNAMES_SIZE = 272;

// Positions 0-99 male given names, 100-199 female given names, 200-471
// surnames.
inline constexpr std::array<std::string_view, MALE_GIVEN_NAMES_SIZE +
                                                  FEMALE_GIVEN_NAMES_SIZE +
                                                  SURNAMES_SIZE>
    name_table = {
        // clang-format off
        // male given names
        /*   1- 10 */ "Adam", "Adelbert", "Adolf/Adolfus", "Albert", "Albricht/Alberich/Albrecht", "Aldhelm", "Alex/Alexei/Alexis", "Alfricht", "Anders/Andreas", "Anton",
        /*  11- 20 */ "Arthur", "Axel", "Barthelm", "Bengt", "Bernhard(t)/Berthold(t)", "Boris", "Bruno", "Carolus/Carl/Karl", "Claus/Klaus", "Conrad/Konrad",
        /*  21- 30 */ "Diehl/Dieter/Dietrich", "Eberhard(t)/Eckhard(t)", "Edgar", "Ehrhard(t)", "Ehrmann/Emmerich", "Erich", "Ernst/Erwin", "Farnz", "Faustmann", "Felix",
        /*  31- 40 */ "Ferdinand", "Friedrich/Fritz/Frederik", "Gebhard(t)/Gerhard(t)", "Georg", "Gottfried/Gotthard(t)", "Gottlieb", "Gregor", "Gunnar", "Gunthar(er)/Gustaf(av)(avus)", "Hals",
        /*  41- 50 */ "Hannes/Hans", "Hartwig", "Heinrich/Heinz", "Heironymus", "Helmut", "Hergard", "Herman(n)", "Herpin", "Hilderbrand(t)", "Holger",
        /*  51- 60 */ "Hugo", "Hultz", "Humfried", "Jakob", "Joachim", "Johann/Johannes", "Josef", "Jurgen", "Kaspar/Kastor", "Knud/Knut",
        /*  61- 70 */ "Kurt", "Leonhard", "Leopold/Liutpold", "Lorenz", "Ludovicus/Ludwig", "Lukas", "Magnus", "Manfred", "Marten", "Matthias",
        /*  71- 80 */ "Max/Maximilian", "Moritz", "Niklaus/Nikolas/Nikolaus", "Olaf", "Oskar", "Otto", "Paul/Paulus", "Peter/Pieter", "Quintus", "Ralf/Rolf",
        /*  81- 90 */ "Reinhard(t), Reinhold(wald)", "Rudiger/Rutger", "Rudolf/Rudi", "Ruprecht", "Siegfried", "Sigismund/Siggi/Sigmar", "Stehmar", "Stephan/Stefen/Steffen", "Theodosius/Theophilus/Theo", "Thomas/Tomas",
        /*  91-100 */ "Udo/Uhler", "Ulrich/Ulrik", "Viktor", "Volker/Vorster", "Waldemar", "Walter", "Werner", "Wilhem", "Wolf/Wolfgang", "Wolmar",
        // female given names
        /*   1- 10 */ "Agnes/Agnetha", "Alexa", "Alfrida", "Aliee/Alicia", "Amalie", "Andrea", "Anika", "Anna", "Astrid", "Barbara",
        /*  11- 20 */ "Beatrix", "Berta/Bretha", "Bianka", "Birgit", "Brigitte/Gitta", "Britt/Brita", "Brunhild(e)", "Carina", "Carmilla", "Charlotte/Carolotta(a)",
        /*  21- 30 */ "Claudia", "Dagmar", "Elena", "Elfrida", "Elisa/Elise", "Elisabet(h)", "Elsa", "Emilie", "Emmanuelle", "Erika",
        /*  31- 40 */ "Esther", "Etelka", "Eva", "Franziska", "Frida", "Gabrielle/Gabi", "Gerda", "Gertrud(e)", "Gilda", "Greta",
        /*  41- 50 */ "Gretchen", "Gretel", "Hanna", "Hedwig", "Heidi", "Helena/Helene", "Hilda", "Hildagard(e)", "Hunni", "Ilsa/Ilse",
        /*  51- 60 */ "Inga", "Ingrid", "Irene/Irina", "Isolde", "Johanna/Janna", "Julia/Juliane", "Karelia", "Karin/Karinna", "Karoline/Karolina", "Katharine/Katrina",
        /*  61- 70 */ "Kirsten", "Klara", "Kristina", "Leonore/Leni", "Ludmilla", "Luise/Lise/Lisa", "Magdalene/Magda", "Margritha", "Marie/Maria", "Marlanne",
        /*  71- 80 */ "Marlene", "Martha/Marte", "Martina", "Mathilde/Tilda", "Mikaela/Michi", "Natassia/Natasha", "Ottilia", "Petra", "Regina/Regine/Gina", "Renata/Renate",
        /*  81- 90 */ "Sandra", "Selena", "Sigrid", "Sigrun", "Silma", "Solveig", "Sophia/Sophie", "Stephanie/Steffi", "Susanne/Susanna/Susi", "Theodora/Dora",
        /*  91-100 */ "Theodosia/Theda", "Therese", "Thylda", "Ulrike/ulla", "Ursula/uschi", "Verena", "Veronica/Veronique", "Wanda", "Wertha", "Withemina/Mina",
        // surnames
        /*   1- 10 */ "Adamski", "Aderson", "Adolphs", "Adorf", "Albers", "Alegren", "Altenburg", "Andra", "Arndt", "Augenlos",
        /*  11- 20 */ "Autmann", "Baaden", "Baak", "Baerow", "Baerwald", "Bahnweg", "Barnsteiner", "Bart", "Bauer", "Bauletaud",
        /*  21- 30 */ "Baumann", "Baumueller", "Becker", "Benz", "Berger", "Birkholz", "Bjornstrand", "Blacher", "Bleich", "Blum",
        /*  31- 40 */ "Bohm", "Bohnen", "Bootman", "Bormann", "Brandaur", "Brandl", "Brandt", "Bratsch", "Brauer", "Braun",
        /*  41- 50 */ "Bredefeldt", "Bremer", "Brunkhorst", "Brustelin", "Buchheister", "Buchwald", "B|cker", "Carow", "Carstensen", "Castel",
        /*  51- 60 */ "Christoph", "Clausewitz", "Cloos", "Crull", "Cuno", "Dahan", "Deike", "Delschaft", "Dickopf", "Dietrich",
        /*  61- 70 */ "Diffring", "Dissel", "Dransfeld", "Dreckspatz", "Drexol", "Drucker", "Dunn", "Dunze", "Eberhardt", "Edel",
        /*  71- 80 */ "Eiferer", "Eigenmann", "Ekman", "Emmerich", "Emsslin", "Engels", "Erichson", "Euda", "Faller", "Fassbinder",
        /*  81- 90 */ "Feddersen", "Feher", "Feiler", "Fenske", "Fischer", "Fleischer", "Freund", "Fritsch", "Fuchs", "Ganz",
        /*  91-100 */ "Geller", "Gerber", "Gerron", "Gickel", "Glaser", "Glaubrecht", "Grasser", "Graue", "Graveur", "Griem",
        /* 101-110 */ "Grobschmeid", "Gronemeyer", "Grosz", "Guhne", "Gunzberg", "Gutman", "Gwisdek", "Haack", "Haarig", "Hammel",
        /* 111-120 */ "Handler", "Hasener", "Haushalter", "Hausier", "Heinemann", "Heinemann", "Helfrich", "Hermann", "Hintz", "Hockschwarzer",
        /* 121-130 */ "Hofbauer", "Hoffmann", "Holt", "Huber", "Iwers", "Jaeckel", "Jaeger", "Jungermann", "Juweiler", "Kahl",
        /* 131-140 */ "Kannicher", "Kant", "Kappelmuller", "Karge", "Kauffmann", "Keilgeld", "Keller", "Keusch", "Kier", "Kieslick",
        /* 141-150 */ "Kinski", "Klammer", "Kluge", "Knopp", "Kochl", "Kohl", "Koltzack", "Kopp", "Korff", "Kortner",
        /* 151-160 */ "Kreuf", "Kroetz", "Kruck", "Kruger", "K|fer", "Kurz", "Ladengast", "Lang", "Langenburg", "Laubrich",
        /* 161-170 */ "Lauschenberg", "Laut", "Lochner", "Lommel", "Malkowsky", "Manzel", "Marx", "Mattes", "Mauer", "Mellinger",
        /* 171-180 */ "Messner", "Moescke", "Mueller", "Murnau", "Narbe", "Neumann", "Niessner", "Oberfranz", "Ostenwald", "Pahlke",
        /* 181-190 */ "Pallenberg", "Parent", "Petersen", "Pittschau", "Praunheim", "Prochnow", "Raab", "Rack", "Reich", "Reitsmann",
        /* 191-200 */ "Reitz", "Reusse", "Rottlander", "Rudiger", "Rumminege", "Rupp", "Sagebrecht", "Sander", "Sauber", "Schaack",
        /* 201-210 */ "Schade", "Schenk", "Schiffbauer", "Schmidt", "Schneider", "Schnell", "Schvn", "Schreiber", "Schroeder", "Schubert",
        /* 211-220 */ "Schumacher", "Schuster", "Semmelrogge", "Siemsen", "Sierck", "Sigmarsson", "Silberg", "Sinkel", "Spielhalter", "Steinhoff",
        /* 221-230 */ "Stotter", "Stratz", "Stumpfnase", "Tauber", "Teich", "Teufel", "Thiele", "Topfer", "Treuer", "Trissenaar",
        /* 231-240 */ "Ullmann", "Ulrichson", "Vaksmann", "Veidt", "Vogel", "Vogeler", "Vogler", "Volke", "von Aschendorf", "von Balen",
        /* 241-250 */ "von Bruck", "von Hassel", "von Kempen", "von Kleist", "von Konigswald", "von Liebenfels", "von Schoor", "von Schwerin", "von Steinhoff", "von Thun",
        /* 251-260 */ "von Twardowski", "von Weizsacker", "von Winterstein", "Warmeister", "Wartha", "Weber", "Wegner", "Weinrich", "Wennemann", "Weyraih",
        /* 261-270 */ "Wiene", "Winkler", "Witt", "Witzenberg", "Wolf", "Wolheim", "Wuchs", "Wunderlich", "Yattes", "Zauberlich",
        /* 271-272 */ "Ziegler", "Zimmermann",
        // clang-format on
};

// A view into the table that owns no text. Its length is part of its type, and indexes count from
// 0, so a roll of 1 is index 0, "Adam".
inline constexpr std::span<const std::string_view, MALE_GIVEN_NAMES_SIZE>
    male_given_names{name_table.data(), MALE_GIVEN_NAMES_SIZE};
// Skips the 100 male entries: a roll of 1 is table position 100, "Agnes/Agnetha", and a roll of
// 100 is position 199, "Withemina/Mina".
inline constexpr std::span<const std::string_view, FEMALE_GIVEN_NAMES_SIZE>
    female_given_names{name_table.data() + MALE_GIVEN_NAMES_SIZE,
                       FEMALE_GIVEN_NAMES_SIZE};
// Starts at 100 + 100 = 200 and ends exactly where the table does: a roll of 272 is position 200 +
// 271 = 471, "Zimmermann". A list added before the surnames would have to be added to this offset
// as well.
inline constexpr std::span<const std::string_view, SURNAMES_SIZE> surnames{
    name_table.data() + MALE_GIVEN_NAMES_SIZE + FEMALE_GIVEN_NAMES_SIZE,
    SURNAMES_SIZE};

// The length of the longest entry of any list, and of the shortest. (Loops,
// not std::ranges::max and min, which the libc++ of Debian's Emscripten
// lacks.)
inline constexpr std::size_t LONGEST_NAME = [] {
  // Zero is below every entry's length, so the first entry already replaces it.
  std::size_t longest = 0;
  // Copies a pointer and a length per entry, not the text.
  for (std::string_view entry : name_table) {
    // Counts bytes, without the space that follows a part in a line. The maximum goes 4 ("Adam"),
    // 8, 13, 26, then 28 at "Gunthar(er)/Gustaf(av)(avus)", and stays there. The parentheses
    // around std::max keep a function-like macro named max, as windows.h defines, from expanding
    // here.
    longest = (std::max)(longest, entry.size());
  }
  // Comes to 28 with these entries; a longer one raises it at the next build.
  return longest;
}();
// Has to stay below LONGEST_NAME, which its loop starts from.
inline constexpr std::size_t SHORTEST_NAME = [] {
  // Starts from the longest length because no entry exceeds it; starting from 0 would leave the
  // minimum at 0 whatever the table holds.
  std::size_t shortest = LONGEST_NAME;
  // Runs over all three lists, so the result is a bound for given names and surnames alike, not
  // for one list.
  for (std::string_view entry : name_table) {
    // Falls from 28 to 4 at "Adam", the first entry, and to 3 at "Eva", position 132.
    // Parenthesized for the same reason as std::max above.
    shortest = (std::min)(shortest, entry.size());
  }
  // Comes to 3 here. An entry left empty by a short list would turn it into 0.
  return shortest;
}();

}  // namespace namedice

#endif  // NAMEDICE_NAMES_NAME_TABLE_H_
