-- Quorvix archive schema (SQLite).
-- Declared types are read by the data layer to type each column:
-- TEXT COLLATE NOCASE text/memo, INTEGER long, BOOLEAN yes/no (0/1),
-- DATETIME 'YYYY-MM-DD HH:MM:SS', CURRENCY money, REAL floating point, BLOB image.
-- No foreign-key constraints: the program deletes dependent rows itself.

-- Members ("Associati / Assistiti").
CREATE TABLE Associati (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Nominativo TEXT COLLATE NOCASE,
    Cognome TEXT COLLATE NOCASE,
    Nome TEXT COLLATE NOCASE,
    NominativoVisualizzato TEXT COLLATE NOCASE,
    NominativoDocumenti TEXT COLLATE NOCASE,
    Sesso TEXT COLLATE NOCASE,
    DataNascita DATETIME,
    ComuneNascita TEXT COLLATE NOCASE,
    ComuneNascita_id INTEGER,
    Nazionalita_id INTEGER,
    Via TEXT COLLATE NOCASE,
    Numero TEXT COLLATE NOCASE,
    Cap TEXT COLLATE NOCASE,
    Comune TEXT COLLATE NOCASE,
    Comune_id INTEGER,
    Provincia TEXT COLLATE NOCASE,
    Telefono TEXT COLLATE NOCASE,
    Telefono2 TEXT COLLATE NOCASE,
    Cellulare TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    EMail TEXT COLLATE NOCASE,
    Internet TEXT COLLATE NOCASE,
    CodFiscale TEXT COLLATE NOCASE,
    Iva TEXT COLLATE NOCASE,
    DittaIndividuale BOOLEAN NOT NULL DEFAULT 0,
    Categoria_ID INTEGER,
    ColoreCategoria INTEGER,
    NumeroColore INTEGER,
    FasciaEconomica_id INTEGER,
    Personale_id INTEGER,
    Personale TEXT COLLATE NOCASE,
    Pagamento_ID INTEGER,
    DataIscrizione DATETIME,
    DataCessazione DATETIME,
    NumeroTessera TEXT COLLATE NOCASE,
    IscrittoAssociazione BOOLEAN NOT NULL DEFAULT 0,
    IscrittoCCIA TEXT COLLATE NOCASE,
    Iscrizione_CD BOOLEAN NOT NULL DEFAULT 0,
    Iscrizione_IAP BOOLEAN NOT NULL DEFAULT 0,
    Iscrizione_PC_CF BOOLEAN NOT NULL DEFAULT 0,
    NomeAssociazione TEXT COLLATE NOCASE,
    NomeAssociazione2 TEXT COLLATE NOCASE,
    NomeRappresentanteLegale TEXT COLLATE NOCASE,
    CF_RappresentanteLegale TEXT COLLATE NOCASE,
    TipoRappresentante TEXT COLLATE NOCASE,
    SedeComunale TEXT COLLATE NOCASE,
    PosizioneArchivio375 TEXT COLLATE NOCASE,
    PosizioneArchivioAltro TEXT COLLATE NOCASE,
    PosizioneArchivioDU TEXT COLLATE NOCASE,
    PosizioneArchivioPsr TEXT COLLATE NOCASE,
    SaldoIniziale CURRENCY,
    PrivacyFirmata BOOLEAN NOT NULL DEFAULT 0,
    Note TEXT COLLATE NOCASE,
    Annullato BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_Associati_NominativoVisualizzato ON Associati (NominativoVisualizzato);
CREATE INDEX IX_Associati_NominativoDocumenti ON Associati (NominativoDocumenti);
CREATE INDEX IX_Associati_CodFiscale ON Associati (CodFiscale);
CREATE INDEX IX_Associati_Iva ON Associati (Iva);
CREATE INDEX IX_Associati_Categoria_ID ON Associati (Categoria_ID);
CREATE INDEX IX_Associati_FasciaEconomica_id ON Associati (FasciaEconomica_id);
CREATE INDEX IX_Associati_Personale_id ON Associati (Personale_id);
CREATE INDEX IX_Associati_Nazionalita_id ON Associati (Nazionalita_id);
CREATE INDEX IX_Associati_Comune_id ON Associati (Comune_id);
CREATE INDEX IX_Associati_ComuneNascita_id ON Associati (ComuneNascita_id);
CREATE INDEX IX_Associati_Pagamento_ID ON Associati (Pagamento_ID);

-- Member categories with the colour copied into their members.
CREATE TABLE AssociatiCategoria (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    ColoreCategoria INTEGER
);
CREATE INDEX IX_AssociatiCategoria_Descrizione ON AssociatiCategoria (Descrizione);

-- Services that a member receives (member x service).
CREATE TABLE AssociatiServizi (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Associato_ID INTEGER,
    Prezziar_ID INTEGER,
    Note TEXT COLLATE NOCASE
);
CREATE INDEX IX_AssociatiServizi_Associato_ID ON AssociatiServizi (Associato_ID);
CREATE INDEX IX_AssociatiServizi_Prezziar_ID ON AssociatiServizi (Prezziar_ID);

-- Documents attached to a member; the file itself stays where it is on disk.
CREATE TABLE AssociatiFiles (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Associato_ID INTEGER,
    Data DATETIME,
    Descrizione TEXT COLLATE NOCASE,
    NomeFile TEXT COLLATE NOCASE,
    Estensione TEXT COLLATE NOCASE,
    Percorso TEXT COLLATE NOCASE,
    DimensioneKB INTEGER
);
CREATE INDEX IX_AssociatiFiles_Associato_ID ON AssociatiFiles (Associato_ID);

-- Contribution bands: yearly membership-fee amounts.
CREATE TABLE FasceEconomiche (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    Importo CURRENCY
);
CREATE INDEX IX_FasceEconomiche_Importo ON FasceEconomiche (Importo, Descrizione);

-- Deadlines and their payments (receipt number, payment date, paid flag).
CREATE TABLE Scadenze (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Numero INTEGER,
    Anno INTEGER,
    Associato_ID INTEGER,
    Prezziar_ID INTEGER,
    Servizio TEXT COLLATE NOCASE,
    Tipo TEXT COLLATE NOCASE,
    DataScadenza DATETIME,
    Importo CURRENCY,
    DataPagamento DATETIME,
    Pagato BOOLEAN NOT NULL DEFAULT 0,
    ModPagamento_Id INTEGER,
    Dettagli TEXT COLLATE NOCASE,
    Note TEXT COLLATE NOCASE,
    File TEXT COLLATE NOCASE,
    Stampato BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_Scadenze_DataScadenza ON Scadenze (DataScadenza, Numero);
-- With the receipt number: the next number of a payment year is read from the index alone.
CREATE INDEX IX_Scadenze_DataPagamento ON Scadenze (DataPagamento, Numero);
CREATE INDEX IX_Scadenze_Numero ON Scadenze (Numero);
CREATE INDEX IX_Scadenze_Associato_ID ON Scadenze (Associato_ID);
CREATE INDEX IX_Scadenze_Prezziar_ID ON Scadenze (Prezziar_ID);
CREATE INDEX IX_Scadenze_ModPagamento_Id ON Scadenze (ModPagamento_Id);

-- Payment methods.
CREATE TABLE ModPagamento (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE
);
CREATE INDEX IX_ModPagamento_Descrizione ON ModPagamento (Descrizione);

-- The association's banks.
CREATE TABLE Bank (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Banca TEXT COLLATE NOCASE,
    Beneficiario TEXT COLLATE NOCASE,
    Via TEXT COLLATE NOCASE,
    Numero TEXT COLLATE NOCASE,
    Cap TEXT COLLATE NOCASE,
    Comune TEXT COLLATE NOCASE,
    Provincia TEXT COLLATE NOCASE,
    Telefono TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Iban TEXT COLLATE NOCASE,
    SaldoInizioAnno CURRENCY,
    Annullato BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_Bank_Banca ON Bank (Banca);

-- Calendar appointments; member, staff and type are also kept as text copies.
CREATE TABLE Calendario (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Data DATETIME,
    DataAvviso DATETIME,
    Associato_ID INTEGER,
    Associato TEXT COLLATE NOCASE,
    Personale_Id INTEGER,
    Personale TEXT COLLATE NOCASE,
    TipologiaCalendario TEXT COLLATE NOCASE,
    Note TEXT COLLATE NOCASE,
    Conclusa BOOLEAN NOT NULL DEFAULT 0,
    Storico BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_Calendario_Data ON Calendario (Data);
CREATE INDEX IX_Calendario_DataAvviso ON Calendario (DataAvviso);
CREATE INDEX IX_Calendario_Associato_ID ON Calendario (Associato_ID);
CREATE INDEX IX_Calendario_Personale_Id ON Calendario (Personale_Id);

-- Appointment types; entries store the description, not the key.
CREATE TABLE TipologiaCalendario (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE
);
CREATE INDEX IX_TipologiaCalendario_Descrizione ON TipologiaCalendario (Descrizione);

-- Named colours (24-bit values, blue in the high byte).
CREATE TABLE Colori (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    NumeroColore INTEGER
);
CREATE INDEX IX_Colori_Descrizione ON Colori (Descrizione);

-- Staff members.
CREATE TABLE Personale (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Personale TEXT COLLATE NOCASE,
    Codice TEXT COLLATE NOCASE,
    Indirizzo TEXT COLLATE NOCASE,
    Numero TEXT COLLATE NOCASE,
    Comune_Id INTEGER,
    Tel TEXT COLLATE NOCASE,
    Telefono2 TEXT COLLATE NOCASE,
    Cell TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Skype TEXT COLLATE NOCASE,
    Iva TEXT COLLATE NOCASE,
    CodFisc TEXT COLLATE NOCASE,
    DataNascita DATETIME,
    LuogoNascita TEXT COLLATE NOCASE,
    StatoNascita TEXT COLLATE NOCASE,
    Cittadinanza TEXT COLLATE NOCASE,
    Passaporto_Numero TEXT COLLATE NOCASE,
    Passaporto_DataRilascio DATETIME,
    PermSogg_Numero TEXT COLLATE NOCASE,
    PermSogg_Data DATETIME,
    PermSogg_Scadenza DATETIME,
    PermSogg_Questura TEXT COLLATE NOCASE,
    PermSogg_Note TEXT COLLATE NOCASE,
    Iban TEXT COLLATE NOCASE,
    DescBanca TEXT COLLATE NOCASE,
    PrivacyFirmata BOOLEAN NOT NULL DEFAULT 0,
    Note TEXT COLLATE NOCASE,
    Annullato BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_Personale_Personale ON Personale (Personale);
CREATE INDEX IX_Personale_Comune_Id ON Personale (Comune_Id);

-- Services ("Servizi"), with department and category also kept as text.
CREATE TABLE prezziar (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Codice TEXT COLLATE NOCASE,
    Descrizione TEXT COLLATE NOCASE,
    Prezzo CURRENCY,
    Reparto TEXT COLLATE NOCASE,
    Reparto_id INTEGER,
    categoria_id INTEGER,
    categoria TEXT COLLATE NOCASE,
    DataInserimento DATETIME,
    Note TEXT COLLATE NOCASE,
    Annullato BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_prezziar_Descrizione ON prezziar (Descrizione);
CREATE INDEX IX_prezziar_categoria_id ON prezziar (categoria_id);
CREATE INDEX IX_prezziar_Reparto_id ON prezziar (Reparto_id);

-- Service categories; parent_id makes a tree, Immagine is a picture path.
CREATE TABLE PrezziarCategorie (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    Immagine TEXT COLLATE NOCASE,
    parent_id INTEGER
);
CREATE INDEX IX_PrezziarCategorie_Descrizione ON PrezziarCategorie (Descrizione);
CREATE INDEX IX_PrezziarCategorie_parent_id ON PrezziarCategorie (parent_id);

-- Departments with their fiscal department number.
CREATE TABLE Reparti (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    Numero TEXT COLLATE NOCASE
);
CREATE INDEX IX_Reparti_Descrizione ON Reparti (Descrizione);

-- Municipalities (reference data, editable).
CREATE TABLE Comuni (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Comune TEXT COLLATE NOCASE,
    Cap TEXT COLLATE NOCASE,
    Provincia TEXT COLLATE NOCASE,
    Regione_ID INTEGER,
    Nazione_ID INTEGER,
    CODICE_F TEXT COLLATE NOCASE,
    COD_ISTAT TEXT COLLATE NOCASE,
    PrefNaz TEXT COLLATE NOCASE,
    Latitudine TEXT COLLATE NOCASE,
    Longitudine TEXT COLLATE NOCASE,
    Capoluogo BOOLEAN NOT NULL DEFAULT 0,
    ImportatoXml BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_Comuni_Comune ON Comuni (Comune);
CREATE INDEX IX_Comuni_Provincia ON Comuni (Provincia);
CREATE INDEX IX_Comuni_Regione_ID ON Comuni (Regione_ID);
CREATE INDEX IX_Comuni_Nazione_ID ON Comuni (Nazione_ID);

-- Streets with their postal codes, for municipalities with several codes.
CREATE TABLE Indirizzi (
    id_cap INTEGER PRIMARY KEY AUTOINCREMENT,
    Comune_ID INTEGER,
    Frazione TEXT COLLATE NOCASE,
    Indirizzo TEXT COLLATE NOCASE,
    NumeroCivico TEXT COLLATE NOCASE,
    Cap TEXT COLLATE NOCASE
);
CREATE INDEX IX_Indirizzi_Comune_ID ON Indirizzi (Comune_ID);

-- Provinces; PROVINCIA is the abbreviation stored in Comuni.Provincia.
CREATE TABLE Province (
    CODPROV INTEGER PRIMARY KEY,
    PROVINCIA TEXT COLLATE NOCASE,
    CAPOLUOGO TEXT COLLATE NOCASE,
    Regione_ID INTEGER
);
CREATE INDEX IX_Province_PROVINCIA ON Province (PROVINCIA);
CREATE INDEX IX_Province_Regione_ID ON Province (Regione_ID);

-- Regions.
CREATE TABLE regioni (
    IDRegione INTEGER PRIMARY KEY,
    Descrizione TEXT COLLATE NOCASE
);

-- Nations.
CREATE TABLE Nazioni (
    IDNazione INTEGER PRIMARY KEY,
    DENOMINAZ TEXT COLLATE NOCASE
);
CREATE INDEX IX_Nazioni_DENOMINAZ ON Nazioni (DENOMINAZ);

-- Months of the year.
CREATE TABLE Mesi (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Numero INTEGER,
    Descrizione TEXT COLLATE NOCASE
);
CREATE INDEX IX_Mesi_Numero ON Mesi (Numero);

-- The single company record that heads printouts and the main window.
CREATE TABLE ditta (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    RagSoc TEXT COLLATE NOCASE,
    Via TEXT COLLATE NOCASE,
    Numero TEXT COLLATE NOCASE,
    Cap TEXT COLLATE NOCASE,
    Comune TEXT COLLATE NOCASE,
    Provincia TEXT COLLATE NOCASE,
    PIva TEXT COLLATE NOCASE,
    CodFisc TEXT COLLATE NOCASE,
    Tel TEXT COLLATE NOCASE,
    Fax TEXT COLLATE NOCASE,
    Cell TEXT COLLATE NOCASE,
    Email TEXT COLLATE NOCASE,
    Pec TEXT COLLATE NOCASE,
    Internet TEXT COLLATE NOCASE,
    CodiceSdi TEXT COLLATE NOCASE,
    ResponsabileDati TEXT COLLATE NOCASE,
    FatturaAnno BOOLEAN NOT NULL DEFAULT 0,
    FatturazioneMultipla BOOLEAN NOT NULL DEFAULT 0,
    NomeHostOnline TEXT COLLATE NOCASE,
    NomeDbOnline TEXT COLLATE NOCASE,
    UtenteDbOnline TEXT COLLATE NOCASE,
    PasswordDbOnline TEXT COLLATE NOCASE,
    Logo BLOB
);

-- The single options record: folders, start-up, printing, vCard, e-mail.
CREATE TABLE opzioni (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    PasswordAmministratore TEXT COLLATE NOCASE,
    TabIniziale INTEGER,
    AzioneImportazioneVCard INTEGER,
    CartellaEsportazioneDocumenti TEXT COLLATE NOCASE,
    CartellaFilesAssociati TEXT COLLATE NOCASE,
    PromemoriaScadenze BOOLEAN NOT NULL DEFAULT 0,
    NumeroRicevutaConsecutivoSempre BOOLEAN NOT NULL DEFAULT 0,
    StampanteDefault BOOLEAN NOT NULL DEFAULT 0,
    EtichettePiccole BOOLEAN NOT NULL DEFAULT 0,
    FileInterscambioEtichette TEXT COLLATE NOCASE,
    TipoEsportazione INTEGER,
    ModPagamento_Id INTEGER,
    Bank_ID INTEGER,
    ProgrammazioneOraInizio INTEGER,
    ProgrammazioneOraFine INTEGER,
    SmtpHost TEXT COLLATE NOCASE,
    SmtpPorta INTEGER,
    SmtpUserName TEXT COLLATE NOCASE,
    SmtpPassword TEXT COLLATE NOCASE,
    SmtpMittenteEmail TEXT COLLATE NOCASE,
    SmtpAutenticazioneServer BOOLEAN NOT NULL DEFAULT 0,
    SmtpCriptato BOOLEAN NOT NULL DEFAULT 0,
    SmtpCriptaggioTipo INTEGER,
    EmailTestoDefault TEXT COLLATE NOCASE
);

-- Per-table default values applied to new rows (Tipo: t text, n integer, f float).
CREATE TABLE Personalizzazioni (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeTabella TEXT COLLATE NOCASE,
    NomeCampo TEXT COLLATE NOCASE,
    Tipo TEXT COLLATE NOCASE,
    Valore TEXT COLLATE NOCASE
);
CREATE INDEX IX_Personalizzazioni_NomeTabella ON Personalizzazioni (NomeTabella, NomeCampo);

-- Export formats offered for printouts; TipoEsportazione is the format code stored in opzioni.
CREATE TABLE TipoEsportazioniCrystalReport (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    Attivo BOOLEAN NOT NULL DEFAULT 0,
    TipoEsportazione INTEGER
);

-- Per-computer grid layouts: bar-separated lists of fields, widths and titles.
CREATE TABLE Griglie (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeComputer TEXT COLLATE NOCASE,
    NomeGriglia TEXT COLLATE NOCASE,
    CampiPredefiniti TEXT COLLATE NOCASE,
    WidthPredefiniti TEXT COLLATE NOCASE,
    CaptionPredefiniti TEXT COLLATE NOCASE,
    TotaleCampiPredefiniti INTEGER,
    CampiUtente TEXT COLLATE NOCASE,
    WidthUtente TEXT COLLATE NOCASE,
    CaptionUtente TEXT COLLATE NOCASE,
    CampoOrdinamento TEXT COLLATE NOCASE
);
CREATE INDEX IX_Griglie_NomeComputer ON Griglie (NomeComputer, NomeGriglia);

-- Per-computer print request read by the report runner.
CREATE TABLE TempStampa (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeComputer TEXT COLLATE NOCASE,
    NomeProgramma TEXT COLLATE NOCASE,
    NomeReport TEXT COLLATE NOCASE,
    NomeReportLandscape TEXT COLLATE NOCASE,
    Query TEXT COLLATE NOCASE,
    Filtro BOOLEAN NOT NULL DEFAULT 0,
    Parametro TEXT COLLATE NOCASE,
    PresenzaTestata BOOLEAN NOT NULL DEFAULT 0,
    Setup BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX IX_TempStampa_NomeComputer ON TempStampa (NomeComputer);

-- Per-computer notice text being prepared (one row per computer).
CREATE TABLE TempAvvisi (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeComputer TEXT COLLATE NOCASE,
    Testo TEXT COLLATE NOCASE
);
CREATE INDEX IX_TempAvvisi_NomeComputer ON TempAvvisi (NomeComputer);

-- Per-computer members chosen for the notice.
CREATE TABLE TempAvvisiAssociati (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeComputer TEXT COLLATE NOCASE,
    Associato_ID INTEGER
);
CREATE INDEX IX_TempAvvisiAssociati_NomeComputer ON TempAvvisiAssociati (NomeComputer);
CREATE INDEX IX_TempAvvisiAssociati_Associato_ID ON TempAvvisiAssociati (Associato_ID);

-- Per-computer list of service labels; Um is the number of labels wanted (text).
CREATE TABLE TempoEtichette (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeComputer TEXT COLLATE NOCASE,
    Prezziar_ID INTEGER,
    Codice TEXT COLLATE NOCASE,
    Descrizione TEXT COLLATE NOCASE,
    Prezzo CURRENCY,
    Um TEXT COLLATE NOCASE
);
CREATE INDEX IX_TempoEtichette_NomeComputer ON TempoEtichette (NomeComputer, Prezziar_ID);
CREATE INDEX IX_TempoEtichette_Prezziar_ID ON TempoEtichette (Prezziar_ID);

-- Per-computer expanded labels: one row per physical label.
CREATE TABLE TempoEtichetteStatiche (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    NomeComputer TEXT COLLATE NOCASE,
    Prezziar_ID INTEGER,
    Codice TEXT COLLATE NOCASE,
    Descrizione TEXT COLLATE NOCASE,
    Prezzo CURRENCY
);
CREATE INDEX IX_TempoEtichetteStatiche_NomeComputer ON TempoEtichetteStatiche (NomeComputer);
CREATE INDEX IX_TempoEtichetteStatiche_Prezziar_ID ON TempoEtichetteStatiche (Prezziar_ID);

-- Prepared notice texts that the notices wizard imports.
CREATE TABLE Avvisi (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Descrizione TEXT COLLATE NOCASE,
    Testo TEXT COLLATE NOCASE
);
CREATE INDEX IX_Avvisi_Descrizione ON Avvisi (Descrizione);

-- The schema version of the archive (one row); the program upgrades older
-- archives step by step when it opens them.
CREATE TABLE VersioneArchivio (
    Versione INTEGER
);
