-- Rows a brand-new archive needs besides the reference tables.

-- The program always reads the first company row; an empty name is allowed.
INSERT INTO ditta (RagSoc) VALUES (NULL);

-- The single options row: first tab, no reminders, default printer, ask on vCard duplicates, plain SMTP on port 25.
INSERT INTO opzioni (
    PasswordAmministratore, TabIniziale, AzioneImportazioneVCard,
    PromemoriaScadenze, NumeroRicevutaConsecutivoSempre, StampanteDefault, EtichettePiccole,
    SmtpPorta, SmtpAutenticazioneServer, SmtpCriptato, SmtpCriptaggioTipo
) VALUES (
    NULL, 0, 0,
    0, 0, 1, 0,
    25, 0, 0, 0
);

-- Export formats offered for printouts; TipoEsportazione is the code stored in opzioni.TipoEsportazione.
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('PDF', 1, 1);
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('Word (DOC)', 1, 2);
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('Excel (XLS)', 1, 3);
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('Rich Text (RTF)', 1, 4);
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('Pagina web (HTML)', 1, 5);
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('Valori separati (CSV)', 1, 6);
INSERT INTO TipoEsportazioniCrystalReport (Descrizione, Attivo, TipoEsportazione) VALUES ('Testo (TXT)', 1, 7);
