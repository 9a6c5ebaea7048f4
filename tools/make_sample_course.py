#!/usr/bin/env python3
"""Makes the bundled sample course: a complete content folder for the course
program, so that it runs its whole job out of the box and the end-to-end
tests have real content.

    make_sample_course.py OUTDIR [--jobs N] [--seconds S] [--subset]

OUTDIR receives frases.txt and vocab.txt (Windows-1252, CR LF), portada.mpg,
introduccion/, frases/ and vocabulario/ (MPEG-1 program streams made with
ffmpeg), dibujos/ (the 72 block drawings, GIFs made with ImageMagick) and the
click sounds son1.wav and son2.wav. --subset makes both text files whole but
only the videos and drawings of the lessons in SUBSET_LESSONS, for CI.

A stamp file is written last; when it is there with the same options and the
same generator, the folder is left as it is.
"""

import argparse
import concurrent.futures
import hashlib
import json
import math
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import textwrap
import time
import unicodedata
import wave
import zlib
from dataclasses import dataclass
from pathlib import Path

# Lessons (1-based) whose videos and drawings --subset makes: the first two and
# the last, so both ends of the lesson arrows have content.
SUBSET_LESSONS = (1, 2, 18)

STAMP_NAME = ".complete"
NAME_LIMIT = 20

# 18 lessons of ten phrases, one theme each.
PHRASE_LESSONS = [
    ("Saludos", [
        "Hola, buenos días.",
        "Buenas tardes.",
        "Buenas noches.",
        "¿Qué tal estás?",
        "Muy bien, gracias. ¿Y tú?",
        "Encantado de conocerte.",
        "¿Cómo está usted?",
        "Hasta mañana.",
        "Hasta luego, que te vaya bien.",
        "Adiós, nos vemos pronto.",
    ]),
    ("Presentaciones", [
        "¿Cómo te llamas?",
        "Me llamo Lucía.",
        "¿Cuántos años tienes?",
        "Tengo doce años.",
        "¿De dónde eres?",
        "Soy de Valencia.",
        "¿Dónde vives?",
        "Vivo cerca del parque.",
        "Te presento a mi amigo Daniel.",
        "Mucho gusto, Daniel.",
    ]),
    ("La familia", [
        "Esta es mi familia.",
        "Tengo dos hermanos y una hermana.",
        "Mi padre se llama Antonio.",
        "Mi madre trabaja en un hospital.",
        "Mis abuelos viven en el pueblo.",
        "¿Tienes hermanos?",
        "Soy hijo único.",
        "Mi hermana pequeña tiene tres años.",
        "Los domingos comemos con mis tíos.",
        "Quiero mucho a mi familia.",
    ]),
    ("El colegio", [
        "Voy al colegio en autobús.",
        "Mi clase empieza a las nueve.",
        "¿Me prestas un lápiz?",
        "No entiendo este ejercicio.",
        "Profesora, ¿puedo ir al baño?",
        "Mi asignatura favorita es Música.",
        "Hoy tenemos examen de Inglés.",
        "En el recreo jugamos al fútbol.",
        "He olvidado los deberes en casa.",
        "Mi colegio es bilingüe.",
    ]),
    ("La casa", [
        "Mi casa tiene tres dormitorios.",
        "Vivo en un piso, en el quinto.",
        "La cocina está al lado del salón.",
        "¿Dónde está el baño?",
        "Mi habitación es pequeña, pero bonita.",
        "Cierra la puerta, por favor.",
        "Enciende la luz.",
        "Voy a poner la mesa.",
        "Tenemos un jardín con flores.",
        "Hoy me toca fregar los platos.",
    ]),
    ("La comida", [
        "Tengo hambre.",
        "Tengo sed.",
        "¿Qué hay para comer?",
        "Me gusta mucho la paella.",
        "No me gusta el pescado.",
        "¿Me pasas el pan, por favor?",
        "La sopa está muy caliente.",
        "Quiero un vaso de agua.",
        "¡Qué rico está el pastel!",
        "Ya estoy lleno, gracias.",
    ]),
    ("La hora y el calendario", [
        "¿Qué hora es?",
        "Son las tres y media.",
        "Es la una en punto.",
        "Hoy es lunes.",
        "Mañana es mi cumpleaños.",
        "¿Qué día es hoy?",
        "Estamos en octubre.",
        "Nos vemos el sábado por la tarde.",
        "En verano tenemos vacaciones.",
        "Llegas tarde, son las diez.",
    ]),
    ("Los sentimientos", [
        "Estoy muy contento.",
        "Hoy estoy triste.",
        "¿Por qué estás enfadado?",
        "Tengo miedo de la oscuridad.",
        "Me da vergüenza hablar en público.",
        "Estoy cansado, quiero dormir.",
        "¡Qué sorpresa tan bonita!",
        "Estoy nervioso por el examen.",
        "Te echo de menos.",
        "Me alegro mucho por ti.",
    ]),
    ("La salud", [
        "Me duele la cabeza.",
        "Tengo fiebre.",
        "Me duele la tripa.",
        "Tengo que ir al médico.",
        "¿Dónde está la farmacia?",
        "Tómate esta pastilla después de comer.",
        "Me he caído y me he hecho una herida.",
        "Estoy resfriado.",
        "Llama a una ambulancia, por favor.",
        "Ya me encuentro mejor.",
    ]),
    ("De compras", [
        "¿Cuánto cuesta esto?",
        "Es muy caro.",
        "Quiero comprar una camiseta.",
        "¿Tiene una talla más grande?",
        "¿Puedo probármelo?",
        "Me lo llevo.",
        "¿Puedo pagar con tarjeta?",
        "Aquí tiene el cambio.",
        "Un kilo de manzanas, por favor.",
        "¿A qué hora cierra la tienda?",
    ]),
    ("El transporte", [
        "¿Dónde está la parada del autobús?",
        "Un billete de ida y vuelta, por favor.",
        "¿A qué hora sale el tren?",
        "El metro es muy rápido.",
        "Voy al trabajo en bicicleta.",
        "Abróchate el cinturón.",
        "Hay mucho tráfico esta mañana.",
        "Perdone, ¿este autobús va al centro?",
        "Vamos a coger un taxi.",
        "El avión llega con retraso.",
    ]),
    ("El tiempo", [
        "Hoy hace sol.",
        "Está lloviendo mucho.",
        "Hace mucho frío.",
        "¡Qué calor hace!",
        "Coge el paraguas, va a llover.",
        "Mañana va a nevar.",
        "Hace viento.",
        "El cielo está nublado.",
        "En primavera salen las flores.",
        "¿Qué tiempo hace en tu ciudad?",
    ]),
    ("El trabajo", [
        "¿En qué trabajas?",
        "Soy enfermera.",
        "Trabajo en una oficina.",
        "Empiezo a trabajar a las ocho.",
        "Mi jefa es muy simpática.",
        "Hoy tengo una reunión importante.",
        "Estoy buscando trabajo.",
        "Trabajo de lunes a viernes.",
        "Mañana tengo el día libre.",
        "Me gusta mucho mi trabajo.",
    ]),
    ("El tiempo libre", [
        "¿Qué haces el fin de semana?",
        "Me gusta leer y escuchar música.",
        "¿Quieres venir al cine?",
        "Vamos a dar un paseo.",
        "Juego al baloncesto con mis amigos.",
        "Esta tarde vamos a la piscina.",
        "Mi hermano toca la guitarra.",
        "¿Te apetece jugar a las cartas?",
        "El domingo vamos de excursión.",
        "¡Qué bien lo hemos pasado!",
    ]),
    ("Por la ciudad", [
        "Perdone, ¿dónde está la estación?",
        "Siga todo recto.",
        "Gire a la derecha.",
        "Gire a la izquierda en el semáforo.",
        "Está muy cerca de aquí.",
        "Está lejos, mejor coja el metro.",
        "El museo está enfrente del parque.",
        "¿Hay un banco por aquí?",
        "Me he perdido.",
        "Cruza por el paso de cebra.",
    ]),
    ("En el restaurante", [
        "Una mesa para dos, por favor.",
        "¿Nos trae la carta?",
        "De primero quiero ensalada.",
        "De segundo, pollo con patatas.",
        "Para beber, agua sin gas.",
        "¿Qué hay de postre?",
        "Soy alérgico a los frutos secos.",
        "La cuenta, por favor.",
        "La comida estaba buenísima.",
        "¿Está incluida la propina?",
    ]),
    ("Las vacaciones", [
        "Este verano vamos a la playa.",
        "Hemos reservado un hotel.",
        "¿Has hecho ya la maleta?",
        "No olvides el pasaporte.",
        "Me encanta bañarme en el mar.",
        "Vamos a visitar a los abuelos.",
        "Hemos sacado muchas fotos.",
        "La montaña es preciosa en otoño.",
        "¿Adónde vas de vacaciones?",
        "¡Buen viaje!",
    ]),
    ("Pedir ayuda y dar las gracias", [
        "¿Me puedes ayudar?",
        "Por favor, habla más despacio.",
        "No te entiendo, ¿puedes repetirlo?",
        "¿Cómo se dice esto en signos?",
        "Muchas gracias.",
        "De nada.",
        "Perdón, ha sido sin querer.",
        "Lo siento mucho.",
        "¿Puedo pasar?",
        "¡Enhorabuena!",
    ]),
]

# 18 lessons of four blocks of seven words; word k of a block lies under
# drawing area k.
VOCAB_LESSONS = [
    ("La casa", [
        ("La cocina", ["nevera", "horno", "fregadero", "cazuela", "sartén", "microondas", "lavavajillas"]),
        ("El dormitorio", ["cama", "almohada", "armario", "manta", "mesilla", "lámpara", "despertador"]),
        ("El baño", ["bañera", "ducha", "lavabo", "toalla", "jabón", "espejo", "cepillo"]),
        ("El jardín", ["árbol", "flor", "césped", "manguera", "banco", "valla", "piscina"]),
    ]),
    ("La familia", [
        ("Padres e hijos", ["padre", "madre", "hijo", "hija", "hermano", "hermana", "bebé"]),
        ("Los parientes", ["abuelo", "abuela", "tío", "tía", "primo", "prima", "sobrino"]),
        ("Las personas", ["hombre", "mujer", "niño", "niña", "chico", "chica", "anciano"]),
        ("Las fiestas", ["cumpleaños", "boda", "regalo", "tarta", "vela", "fiesta", "globo"]),
    ]),
    ("El cuerpo", [
        ("La cabeza", ["cabeza", "pelo", "ojo", "nariz", "boca", "oreja", "diente"]),
        ("El tronco y los brazos", ["cuello", "hombro", "brazo", "codo", "mano", "dedo", "espalda"]),
        ("Las piernas", ["pierna", "rodilla", "pie", "tobillo", "cadera", "uña", "talón"]),
        ("Los sentidos", ["vista", "oído", "olfato", "gusto", "tacto", "lengua", "piel"]),
    ]),
    ("La ropa", [
        ("Ropa de diario", ["camisa", "camiseta", "pantalón", "falda", "vestido", "jersey", "chándal"]),
        ("Ropa de abrigo", ["abrigo", "chaqueta", "bufanda", "guantes", "gorro", "impermeable", "paraguas"]),
        ("El calzado", ["zapatos", "botas", "sandalias", "zapatillas", "calcetines", "cordones", "medias"]),
        ("Los complementos", ["gafas", "reloj", "bolso", "cinturón", "collar", "pendientes", "anillo"]),
    ]),
    ("Los alimentos", [
        ("Las frutas", ["manzana", "naranja", "plátano", "pera", "uva", "fresa", "sandía"]),
        ("Las verduras", ["tomate", "lechuga", "zanahoria", "patata", "cebolla", "pimiento", "pepino"]),
        ("Carne, pescado y huevos", ["pollo", "filete", "jamón", "salchicha", "pescado", "gamba", "huevo"]),
        ("Las bebidas", ["agua", "leche", "zumo", "café", "té", "refresco", "batido"]),
    ]),
    ("En la mesa", [
        ("La vajilla", ["plato", "vaso", "taza", "jarra", "fuente", "bandeja", "servilleta"]),
        ("Los cubiertos", ["cuchara", "tenedor", "cuchillo", "cucharilla", "mantel", "salero", "palillos"]),
        ("Las comidas", ["desayuno", "almuerzo", "comida", "merienda", "cena", "bocadillo", "sopa"]),
        ("Los dulces", ["pastel", "galleta", "helado", "caramelo", "chocolate", "magdalena", "flan"]),
    ]),
    ("El colegio", [
        ("El aula", ["pizarra", "pupitre", "silla", "mesa", "mapa", "papelera", "perchero"]),
        ("El material escolar", ["lápiz", "bolígrafo", "goma", "regla", "tijeras", "cuaderno", "mochila"]),
        ("Las asignaturas", ["matemáticas", "lectura", "ciencias", "historia", "inglés", "dibujo", "gimnasia"]),
        ("Las personas y los lugares", ["maestro", "maestra", "alumno", "alumna", "director", "recreo", "biblioteca"]),
    ]),
    ("Los animales", [
        ("La granja", ["vaca", "cerdo", "oveja", "caballo", "gallina", "burro", "cabra"]),
        ("Los animales salvajes", ["león", "tigre", "elefante", "jirafa", "mono", "oso", "lobo"]),
        ("Los animales de compañía", ["perro", "gato", "pájaro", "conejo", "hámster", "tortuga", "loro"]),
        ("Los animales del mar", ["pez", "ballena", "delfín", "tiburón", "pulpo", "cangrejo", "medusa"]),
    ]),
    ("Colores, formas y tamaños", [
        ("Los colores", ["rojo", "azul", "amarillo", "verde", "blanco", "negro", "rosa"]),
        ("Más colores", ["marrón", "gris", "morado", "celeste", "dorado", "plateado", "violeta"]),
        ("Las formas", ["círculo", "cuadrado", "triángulo", "rectángulo", "estrella", "corazón", "rombo"]),
        ("Los tamaños", ["grande", "pequeño", "alto", "bajo", "largo", "corto", "ancho"]),
    ]),
    ("El calendario", [
        ("Los días de la semana", ["lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"]),
        ("Los meses (1)", ["enero", "febrero", "marzo", "abril", "mayo", "junio", "julio"]),
        ("Los meses (2)", ["agosto", "septiembre", "octubre", "noviembre", "diciembre", "semana", "año"]),
        ("Las partes del día", ["mañana", "mediodía", "tarde", "noche", "hoy", "ayer", "hora"]),
    ]),
    ("Los oficios", [
        ("Oficios de servicio", ["médico", "enfermera", "bombero", "policía", "cartero", "panadero", "cocinero"]),
        ("Oficios de la casa", ["carpintero", "fontanero", "electricista", "albañil", "pintor", "mecánico", "jardinero"]),
        ("Oficios de trato", ["peluquero", "camarero", "dependiente", "conductor", "piloto", "agricultor", "pescador"]),
        ("Profesiones", ["abogado", "periodista", "veterinario", "dentista", "arquitecto", "cantante", "actor"]),
    ]),
    ("La ciudad", [
        ("Los edificios", ["hospital", "iglesia", "ayuntamiento", "museo", "teatro", "cine", "estación"]),
        ("En la calle", ["semáforo", "acera", "farola", "buzón", "parque", "plaza", "esquina"]),
        ("Las tiendas", ["panadería", "carnicería", "frutería", "pescadería", "farmacia", "librería", "supermercado"]),
        ("Los servicios", ["banco", "correos", "comisaría", "colegio", "mercado", "hotel", "restaurante"]),
    ]),
    ("Los transportes", [
        ("Por tierra", ["coche", "autobús", "moto", "bicicleta", "camión", "tren", "metro"]),
        ("Por aire y por mar", ["avión", "helicóptero", "cohete", "barco", "velero", "submarino", "canoa"]),
        ("La carretera", ["carretera", "gasolinera", "rueda", "volante", "señal", "puente", "túnel"]),
        ("El viaje", ["billete", "maleta", "pasaporte", "taxi", "aeropuerto", "puerto", "andén"]),
    ]),
    ("La naturaleza", [
        ("El tiempo", ["sol", "lluvia", "nube", "nieve", "viento", "tormenta", "arcoíris"]),
        ("El paisaje", ["montaña", "río", "mar", "playa", "lago", "bosque", "isla"]),
        ("Las plantas", ["hoja", "rama", "semilla", "cactus", "girasol", "seta", "hierba"]),
        ("La tierra y el cielo", ["luna", "planeta", "cielo", "tierra", "fuego", "piedra", "arena"]),
    ]),
    ("El ocio", [
        ("Los deportes", ["fútbol", "baloncesto", "tenis", "natación", "ciclismo", "atletismo", "esquí"]),
        ("Los juguetes", ["pelota", "muñeca", "cometa", "puzle", "dado", "peonza", "patinete"]),
        ("La música", ["guitarra", "piano", "tambor", "flauta", "violín", "trompeta", "canción"]),
        ("Las aficiones", ["leer", "pintar", "bailar", "cantar", "cocinar", "viajar", "fotografía"]),
    ]),
    ("La salud", [
        ("En el médico", ["doctora", "enfermo", "receta", "termómetro", "jarabe", "pastilla", "vacuna"]),
        ("Los síntomas", ["fiebre", "tos", "catarro", "dolor", "herida", "gripe", "alergia"]),
        ("Los primeros auxilios", ["tirita", "venda", "algodón", "ambulancia", "camilla", "muletas", "escayola"]),
        ("La higiene", ["champú", "peine", "esponja", "pañuelo", "colonia", "pasta de dientes", "secador"]),
    ]),
    ("Las acciones", [
        ("Cada día", ["despertarse", "levantarse", "lavarse", "vestirse", "desayunar", "comer", "dormir"]),
        ("El movimiento", ["andar", "correr", "saltar", "nadar", "subir", "bajar", "sentarse"]),
        ("La comunicación", ["hablar", "escuchar", "mirar", "preguntar", "contestar", "escribir", "llamar"]),
        ("Las tareas de casa", ["limpiar", "barrer", "fregar", "planchar", "ordenar", "abrir", "cerrar"]),
    ]),
    ("Cómo somos", [
        ("Los sentimientos", ["contento", "triste", "enfadado", "asustado", "cansado", "nervioso", "sorprendido"]),
        ("El carácter", ["simpático", "amable", "tímido", "alegre", "serio", "valiente", "trabajador"]),
        ("El aspecto", ["guapo", "feo", "joven", "viejo", "gordo", "delgado", "rubio"]),
        ("Los contrarios", ["fácil", "difícil", "rápido", "lento", "caliente", "frío", "limpio"]),
    ]),
]

# The twelve introduction videos and the captions of their buttons.
INTRODUCTION = [
    ("alfabeto", "Alfabeto"),
    ("genero1", "Género 1"),
    ("genero2", "Género 2"),
    ("genero3", "Género 3"),
    ("numero1", "Número 1"),
    ("numero2", "Número 2"),
    ("numero3", "Número 3"),
    ("tverbal", "T. Verbal"),
    ("pronomb1", "Personales"),
    ("pronomb2", "Posesivos"),
    ("pronomb3", "Demostrativos"),
    ("numeros", "Números"),
]

# Drawing areas: 150 x 160 each, top-left corners in the 450 x 480 drawing.
DRAWING_SIZE = (450, 480)
AREA_SIZE = (150, 160)
AREAS = [(0, 0), (150, 0), (300, 0), (75, 160), (225, 160), (75, 320), (225, 320)]

VIDEO_SIZE = (320, 240)
VIDEO_FPS = 25

# Background of each kind of clip, so a glance tells which folder plays.
CLIP_COLOURS = {
    "portada": "0x101830",
    "introduccion": "0x4a1838",
    "frases": "0x1a3a6a",
    "vocabulario": "0x1e5030",
}

FONT_CANDIDATES = {
    "sans": ["DejaVuSans.ttf", "LiberationSans-Regular.ttf"],
    "bold": ["DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf"],
    "mono": ["DejaVuSansMono.ttf", "LiberationMono-Regular.ttf"],
}


# ---------------------------------------------------------------------------
# Content: names and the two text files


def ascii_name(text):
    """Lowercase ASCII letters and digits of `text`, accents dropped, ñ as n."""
    decomposed = unicodedata.normalize("NFKD", text.lower())
    return "".join(c for c in decomposed if c.isascii() and c.isalnum())


def phrase_name(text):
    """The phrase's leading whole words, run together, up to NAME_LIMIT."""
    name = ""
    for word in text.split():
        part = ascii_name(word)
        if name and len(name) + len(part) > NAME_LIMIT:
            break
        name += part
    return name[:NAME_LIMIT]


def make_unique(names):
    """Second and later uses of a name get a digit: banco, banco2, ..."""
    taken = set()
    out = []
    for name in names:
        candidate, n = name, 2
        while candidate in taken:
            candidate = f"{name}{n}"
            n += 1
        taken.add(candidate)
        out.append(candidate)
    return out


@dataclass(frozen=True)
class Phrase:
    lesson: int  # 1 to 18
    row: int  # 1 to 10
    text: str
    name: str


@dataclass(frozen=True)
class Word:
    lesson: int  # 1 to 18
    block: int  # 1 to 4
    k: int  # drawing area, 0 to 6
    text: str
    block_title: str
    name: str


def phrases():
    entries = [(l, r, text) for l, (_, rows) in enumerate(PHRASE_LESSONS, 1) for r, text in enumerate(rows, 1)]
    names = make_unique(phrase_name(text) for _, _, text in entries)
    return [Phrase(l, r, text, name) for (l, r, text), name in zip(entries, names)]


def words():
    entries = [(l, b, k, text, title)
               for l, (_, blocks) in enumerate(VOCAB_LESSONS, 1)
               for b, (title, texts) in enumerate(blocks, 1)
               for k, text in enumerate(texts)]
    names = make_unique(ascii_name(text) for *_, text, _ in entries)
    return [Word(l, b, k, text, title, name) for (l, b, k, text, title), name in zip(entries, names)]


def quoted_item(text):
    if '"' in text:
        raise ValueError(f"a content item cannot hold a double quote: {text!r}")
    return f'"{text}"' if "," in text else text


def frases_txt(items):
    lines = [f"{quoted_item(p.text)},{quoted_item(p.name)}" for p in items]
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def vocab_txt(items):
    # One block a line; where the lines break carries no meaning to the reader.
    lines = [",".join(w.name for w in items[i:i + 7]) for i in range(0, len(items), 7)]
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def check_content(phrase_list, word_list):
    assert len(PHRASE_LESSONS) == 18 and all(len(rows) == 10 for _, rows in PHRASE_LESSONS)
    assert len(VOCAB_LESSONS) == 18 and all(len(b) == 4 and all(len(w) == 7 for _, w in b) for _, b in VOCAB_LESSONS)
    for item in list(phrase_list) + list(word_list):
        if not item.name or len(item.name) > NAME_LIMIT:
            raise ValueError(f"bad video name {item.name!r} for {item.text!r}")


# ---------------------------------------------------------------------------
# Tasks


class TaskError(Exception):
    pass


def run(cmd, cwd):
    result = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise TaskError(f"{cmd[0]} failed ({result.returncode}):\n{result.stderr.strip()[-2000:]}")


def find_fonts():
    found = {}
    for role, names in FONT_CANDIDATES.items():
        for name in names:
            hits = sorted(Path("/usr/share/fonts").rglob(name))
            if hits:
                found[role] = hits[0]
                break
        else:
            raise TaskError(f"no font for {role}: install fonts-dejavu-core or fonts-liberation")
    return found


def tone_for(name):
    return 300 + zlib.crc32(name.encode()) % 600


@dataclass
class Clip:
    out: str  # relative to OUTDIR
    kind: str  # a key of CLIP_COLOURS
    heading: str
    lines: list
    fontsize: int


def wrap_phrase(text):
    lines = textwrap.wrap(text, width=22)
    longest = max(len(line) for line in lines)
    # About 0.6 em a character in DejaVu Sans: keep the longest line within 300 px.
    return lines, min(24, int(300 / (0.6 * longest)))


def word_clip_size(text):
    return min(36, int(300 / (0.62 * len(text))))


def make_clip(clip, ctx):
    work = Path(tempfile.mkdtemp(dir=ctx.work))
    width, height = VIDEO_SIZE
    seconds = ctx.seconds
    files = {"heading.txt": clip.heading, "file.txt": clip.out,
             # Frame number and play time: at a quarter speed they run a quarter as fast.
             "clock.txt": f"%{{eif:n+1:d}}/{round(seconds * VIDEO_FPS)}  %{{pts:hms}}"}
    for i, line in enumerate(clip.lines):
        files[f"line{i}.txt"] = line
    for name, text in files.items():
        (work / name).write_text(text, encoding="utf-8")

    # Every text goes in by textfile= and the fonts by links in the work folder,
    # so no value needs the filter graph's escaping.
    line_height = int(clip.fontsize * 1.35)
    top = (height - line_height * len(clip.lines)) // 2
    steps = [
        "[0:v][2:v]overlay=x='mod(t*160\\,360)-40':y=200:shortest=1",
        "drawtext=fontfile=../mono.ttf:textfile=file.txt:expansion=none:fontsize=11:fontcolor=0xc0c0c0:x=8:y=8",
        "drawtext=fontfile=../sans.ttf:textfile=heading.txt:expansion=none:fontsize=14:fontcolor=0xffd060"
        ":x=(w-text_w)/2:y=34",
    ]
    for i in range(len(clip.lines)):
        steps.append(f"drawtext=fontfile=../bold.ttf:textfile=line{i}.txt:expansion=none:fontsize={clip.fontsize}"
                     f":fontcolor=white:x=(w-text_w)/2:y={top + i * line_height}")
    steps.append("drawtext=fontfile=../mono.ttf:textfile=clock.txt:fontsize=13:fontcolor=white:x=8:y=218")
    fade_out = max(seconds - 0.1, 0)
    graph = (",".join(steps) + "[v];"
             f"[1:a]volume=0.08,afade=t=in:d=0.05,afade=t=out:st={fade_out:.3f}:d=0.1[a]")
    part = work / "clip.mpg"
    cmd = [ctx.ffmpeg, "-nostdin", "-v", "error", "-y", "-threads", "1", "-filter_threads", "1",
           "-f", "lavfi", "-i", f"color=c={CLIP_COLOURS[clip.kind]}:s={width}x{height}:r={VIDEO_FPS}:d={seconds}",
           "-f", "lavfi", "-i", f"sine=frequency={tone_for(clip.out)}:sample_rate=44100:duration={seconds}",
           "-f", "lavfi", "-i", f"color=c=0xffd030:s=40x10:r={VIDEO_FPS}",
           "-filter_complex", graph, "-map", "[v]", "-map", "[a]",
           # Quality-driven: with a bit rate the MPEG-1 encoder pads still frames.
           "-c:v", "mpeg1video", "-q:v", "8", "-g", str(VIDEO_FPS),
           "-c:a", "mp2", "-ac", "1", "-ar", "44100", "-b:a", "32k",
           "-f", "mpeg", str(part)]
    run(cmd, work)
    finish(part, ctx.out / clip.out)
    shutil.rmtree(work, ignore_errors=True)


# Icon-like pictures: each a list of (fill, stroke, ImageMagick draw primitive)
# about a centre (x, y) with radius r.
def _polygon(points):
    return "polygon " + " ".join(f"{px:.0f},{py:.0f}" for px, py in points)


def _regular(x, y, r, n, turn=-90.0):
    return [(x + r * math.cos(math.radians(turn + 360 * i / n)), y + r * math.sin(math.radians(turn + 360 * i / n)))
            for i in range(n)]


def _star(x, y, r):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(-90 + 36 * i)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return pts


def shape_circle(x, y, r, c):
    return [(c, f"circle {x},{y} {x + r},{y}")]


def shape_square(x, y, r, c):
    return [(c, f"roundrectangle {x - r},{y - r} {x + r},{y + r} 10,10")]


def shape_triangle(x, y, r, c):
    return [(c, _polygon(_regular(x, y + 6, r + 4, 3)))]


def shape_diamond(x, y, r, c):
    return [(c, _polygon([(x, y - r), (x + r, y), (x, y + r), (x - r, y)]))]


def shape_star(x, y, r, c):
    return [(c, _polygon(_star(x, y, r + 4)))]


def shape_hexagon(x, y, r, c):
    return [(c, _polygon(_regular(x, y, r, 6, 0)))]


def shape_heart(x, y, r, c):
    h = r // 2
    return [(c, f"path 'M {x},{y + r} L {x - r + 2},{y - 4} A {h},{h} 0 0,1 {x},{y - h} "
                f"A {h},{h} 0 0,1 {x + r - 2},{y - 4} Z'")]


def shape_house(x, y, r, c):
    return [("#f0e0c0", f"rectangle {x - r + 8},{y - 4} {x + r - 8},{y + r}"),
            (c, _polygon([(x - r, y - 2), (x, y - r), (x + r, y - 2)])),
            (c, f"rectangle {x - 8},{y + r - 22} {x + 8},{y + r}")]


def shape_flower(x, y, r, c):
    p = r // 2
    petals = [(c, f"circle {px:.0f},{py:.0f} {px + p - 4:.0f},{py:.0f}") for px, py in _regular(x, y, r - p + 4, 5)]
    return petals + [("#ffd030", f"circle {x},{y} {x + p - 4},{y}")]


def shape_sun(x, y, r, c):
    rays = [(c, f"line {x},{y} {px:.0f},{py:.0f}") for px, py in _regular(x, y, r + 2, 12)]
    return rays + [(c, f"circle {x},{y} {x + r * 0.6:.0f},{y}")]


def shape_cross(x, y, r, c):
    t = r // 3
    return [(c, _polygon([(x - t, y - r), (x + t, y - r), (x + t, y - t), (x + r, y - t), (x + r, y + t),
                          (x + t, y + t), (x + t, y + r), (x - t, y + r), (x - t, y + t), (x - r, y + t),
                          (x - r, y - t), (x - t, y - t)]))]


def shape_face(x, y, r, c):
    return [(c, f"circle {x},{y} {x + r},{y}"),
            ("#202020", f"circle {x - r // 3},{y - r // 4} {x - r // 3 + 4},{y - r // 4}"),
            ("#202020", f"circle {x + r // 3},{y - r // 4} {x + r // 3 + 4},{y - r // 4}"),
            ("none", f"arc {x - r // 2},{y - r // 3} {x + r // 2},{y + r // 2} 30,150")]


SHAPES = [shape_circle, shape_square, shape_triangle, shape_diamond, shape_star, shape_hexagon, shape_heart,
          shape_house, shape_flower, shape_sun, shape_cross, shape_face]
COLOURS = ["#d84040", "#e08820", "#e0c020", "#50a040", "#30a0a0", "#3070d0", "#7050c0", "#c050a0", "#906040",
           "#40b080", "#d06060", "#5080b0"]


def darker(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return f"#{r * 3 // 5:02x}{g * 3 // 5:02x}{b * 3 // 5:02x}"


@dataclass
class Drawing:
    out: str
    words: list  # seven Word, in area order


def make_drawing(drawing, ctx):
    work = Path(tempfile.mkdtemp(dir=ctx.work))
    width, height = DRAWING_SIZE
    aw, ah = AREA_SIZE
    cmd = [ctx.convert, "-size", f"{width}x{height}", "xc:#f6f2e6"]
    # Seven different pictures and colours in a block, picked from its title.
    seed = zlib.crc32(drawing.out.encode())
    for k, word in enumerate(drawing.words):
        x0, y0 = AREAS[k]
        cmd += ["-fill", "white", "-stroke", "#c8bea0", "-strokewidth", "2",
                "-draw", f"roundrectangle {x0 + 5},{y0 + 5} {x0 + aw - 6},{y0 + ah - 6} 12,12"]
        shape = SHAPES[(seed + 5 * k) % len(SHAPES)]
        colour = COLOURS[(seed // 7 + 5 * k) % len(COLOURS)]
        cmd += ["-strokewidth", "3"]
        for fill, primitive in shape(x0 + aw // 2, y0 + 64, 38, colour):
            cmd += ["-fill", fill, "-stroke", darker(colour), "-draw", primitive]
        # A label box of fixed size: ImageMagick picks the largest font that
        # fits it, so long words shrink and short ones keep a common height.
        cmd += ["(", "-size", f"{aw - 16}x26", "-background", "none", "-fill", "#202020", "-stroke", "none",
                "-font", str(ctx.fonts["sans"]), "-gravity", "center", f"label:{word.text}", ")",
                "-gravity", "northwest", "-geometry", f"+{x0 + 8}+{y0 + 116}", "-composite"]
    part = work / "drawing.gif"
    cmd += ["+dither", "-colors", "128", f"gif:{part}"]
    run(cmd, work)
    finish(part, ctx.out / drawing.out)
    shutil.rmtree(work, ignore_errors=True)


def click_samples(rate, seconds, pitch, decay, noise):
    rng = zlib.crc32(b"click")
    samples = []
    for i in range(int(rate * seconds)):
        t = i / rate
        rng = (rng * 1103515245 + 12345) & 0x7FFFFFFF
        hiss = (rng / 0x3FFFFFFF - 1.0) * noise * math.exp(-t * 400)
        tone = math.sin(2 * math.pi * pitch * t) * math.exp(-t * decay)
        samples.append(int(max(-1.0, min(1.0, 0.6 * tone + hiss)) * 32767))
    return samples


def make_sound(out, pitch, seconds, decay, noise, ctx):
    rate = 22050
    part = Path(tempfile.mkdtemp(dir=ctx.work)) / "sound.wav"
    with wave.open(str(part), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack(f"<{int(rate * seconds)}h", *click_samples(rate, seconds, pitch, decay, noise)))
    finish(part, ctx.out / out)
    shutil.rmtree(part.parent, ignore_errors=True)


def finish(part, final):
    if not part.is_file() or part.stat().st_size == 0:
        raise TaskError(f"nothing was written for {final}")
    os.replace(part, final)


# ---------------------------------------------------------------------------
# The course


@dataclass
class Context:
    out: Path
    work: Path
    seconds: float
    ffmpeg: str
    convert: str
    fonts: dict


def course_tasks(subset):
    """The (description, function, arguments) of every file but the two tables."""
    wanted = set(SUBSET_LESSONS) if subset else set(range(1, 19))
    tasks = [("son1.wav", make_sound, ("son1.wav", 1500, 0.09, 60, 0.5)),
             ("son2.wav", make_sound, ("son2.wav", 620, 0.13, 35, 0.25)),
             ("portada.mpg", make_clip, (Clip("portada.mpg", "portada", "Curso de ejemplo",
                                              ["QUIROVAL", "Comunicación", "oral signada"], 28),))]
    for name, caption in INTRODUCTION:
        tasks.append((name, make_clip, (Clip(f"introduccion/{name}.mpg", "introduccion", "Introducción",
                                             [caption], word_clip_size(caption)),)))
    for p in phrases():
        if p.lesson in wanted:
            lines, size = wrap_phrase(p.text)
            heading = f"Lección {p.lesson} · frase {p.row}"
            tasks.append((p.name, make_clip, (Clip(f"frases/{p.name}.mpg", "frases", heading, lines, size),)))
    by_block = {}
    for w in words():
        by_block.setdefault((w.lesson, w.block), []).append(w)
        if w.lesson in wanted:
            heading = f"Lección {w.lesson} · {w.block_title}"
            clip = Clip(f"vocabulario/{w.name}.mpg", "vocabulario", heading, [w.text], word_clip_size(w.text))
            tasks.append((w.name, make_clip, (clip,)))
    for (lesson, block), block_words in sorted(by_block.items()):
        if lesson in wanted:
            out = f"dibujos/dibu{lesson}-{block}.gif"
            tasks.append((out, make_drawing, (Drawing(out, block_words),)))
    return tasks


def generator_digest():
    return hashlib.sha256(Path(__file__).read_bytes()).hexdigest()


def stamp_for(args):
    return {"seconds": args.seconds, "subset": args.subset, "generator": generator_digest()}


def parse_args(argv):
    parser = argparse.ArgumentParser(description="Makes the sample course folder.")
    parser.add_argument("outdir", type=Path)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--seconds", type=float, default=2.0, help="length of every video (default 2)")
    parser.add_argument("--subset", action="store_true",
                        help="only the videos and drawings of lessons " + ", ".join(map(str, SUBSET_LESSONS)))
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")
    if not 0.2 <= args.seconds <= 600:
        parser.error("--seconds must lie between 0.2 and 600")
    return args


def main(argv=None):
    args = parse_args(argv)
    out = args.outdir.resolve()
    stamp = out / STAMP_NAME
    wanted_stamp = stamp_for(args)
    try:
        if json.loads(stamp.read_text(encoding="utf-8")) == wanted_stamp:
            print(f"{out}: already complete")
            return 0
    except (OSError, ValueError):
        pass

    tools = {name: shutil.which(name) for name in ("ffmpeg", "convert")}
    missing = [name for name, path in tools.items() if not path]
    if missing:
        print(f"make_sample_course: {', '.join(missing)} not found (tools/setup.sh installs them)", file=sys.stderr)
        return 1

    phrase_list, word_list = phrases(), words()
    check_content(phrase_list, word_list)

    # A stopped run cleans up like Ctrl-C: no stamp, no work folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    started = time.monotonic()
    out.mkdir(parents=True, exist_ok=True)
    stamp.unlink(missing_ok=True)
    for stale in out.glob(".work-*"):
        shutil.rmtree(stale, ignore_errors=True)
    for sub in ("introduccion", "frases", "vocabulario", "dibujos"):
        (out / sub).mkdir(exist_ok=True)
    (out / "frases.txt").write_bytes(frases_txt(phrase_list))
    (out / "vocab.txt").write_bytes(vocab_txt(word_list))

    # The work folder lies inside OUTDIR so that finished files are renamed
    # into place, never copied: an interrupted run leaves no half file.
    work = Path(tempfile.mkdtemp(prefix=".work-", dir=out))
    try:
        fonts = find_fonts()
        for role, path in fonts.items():
            (work / f"{role}.ttf").symlink_to(path)
        ctx = Context(out, work, args.seconds, tools["ffmpeg"], tools["convert"], fonts)
        tasks = course_tasks(args.subset)
        failures = []
        pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs)
        try:
            futures = {pool.submit(fn, *fn_args, ctx): what for what, fn, fn_args in tasks}
            for future in concurrent.futures.as_completed(futures):
                try:
                    future.result()
                except concurrent.futures.CancelledError:
                    pass
                except (TaskError, OSError) as error:
                    failures.append(f"{futures[future]}: {error}")
                    for other in futures:
                        other.cancel()
        finally:
            # On a failure or Ctrl-C the queued tasks are dropped, not run.
            pool.shutdown(wait=True, cancel_futures=True)
        if failures:
            print("make_sample_course: failed\n" + "\n".join(failures[:5]), file=sys.stderr)
            return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)

    stamp.write_text(json.dumps(wanted_stamp, indent=1) + "\n", encoding="utf-8")
    kind = "subset" if args.subset else "full"
    print(f"{out}: {kind} course, {len(tasks)} files and 2 tables in {time.monotonic() - started:.1f} s "
          f"with {args.jobs} jobs")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        print("make_sample_course: interrupted; the folder has no stamp", file=sys.stderr)
        sys.exit(130)
